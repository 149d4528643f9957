// New files of our own in a folder (beside a target, or in the temporary folder): without a name
// where the file system has unnamed files, so that a killed process leaves nothing behind, and
// otherwise under a fresh random name. Every name the writer picks is picked here.
#pragma once

#include <sys/types.h>

#include <string>

#include "files/file_descriptor.h"

namespace goldspiral {

struct NewFile {
  FileDescriptor fd;  // not valid where none could be made: errno says why
  std::string name;   // its name in the folder; empty for an unnamed file
};

// A new file in folder, opened for access (O_WRONLY or O_RDWR) with mode.
NewFile createIn(const FileDescriptor& folder, int access, mode_t mode);

// A new file in folder that keeps no name: one that had to be made with a name loses it at once.
FileDescriptor createUnnamedIn(const FileDescriptor& folder, int access, mode_t mode);

// A fresh name in folder for the unnamed file fd, so that it can be renamed; empty, with errno
// set, where none can be given.
std::string nameIn(const FileDescriptor& folder, int fd);

// The temporary folder: $TMPDIR, or /tmp.
std::string temporaryFolder();

// An unnamed file in the temporary folder, read and written; throws FileCreateError naming
// shown (the file it is for) and the folder where none can be made.
FileDescriptor temporaryFileFor(const std::string& shown);

}  // namespace goldspiral
