// Telling files apart, so that two outputs that are one file can be refused.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "files/links.h"

namespace goldspiral {

// Where a file is, told apart from every other: its device and inode once it exists, its
// folder's and its name before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for an existing file
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at place.
FileIdentity identityAt(const FilePlace& place);

// The file a path names once its links are followed as the writer follows them; nothing where
// the writer would refuse it or its folder cannot be found.
std::optional<FileIdentity> identityOf(const std::string& path);

}  // namespace goldspiral
