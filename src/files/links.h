// Following a name's symbolic links as the writer follows them.
#pragma once

#include <string>

#include "files/file_descriptor.h"

namespace goldspiral {

// Where a name leads: the folder its last link ends in, held open so that what was checked is
// what is written, and the name there (a dangling link names the file to create).
struct FilePlace {
  FileDescriptor folder;
  std::string name;
  bool namesNoPath = false;  // a link of /proc's, which only the link itself opens
};

// Follows every symbolic link of path, one component at a time as the kernel does, and at every
// step keeps the kernel's rule for sticky world-writable folders (protected_symlinks): a link
// there is followed only when it is ours or the folder owner's, whether it names the file or a
// folder on the way; otherwise anyone could point root's output at any file. Throws
// FileCreateError naming shown for a link so refused, a loop (more than 40 links), and a folder on
// the way that cannot be reached.
FilePlace followLinks(const std::string& path, const std::string& shown);

}  // namespace goldspiral
