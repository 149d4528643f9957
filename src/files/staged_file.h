// One file replaced whole or not at all: staged first, put in place by commit().
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "files/bytes.h"
#include "files/file_descriptor.h"
#include "files/file_identity.h"
#include "files/links.h"
#include "files/signal_cleanup.h"

namespace goldspiral {

// Wherever a rename keeps the file what it was, the bytes go to a temporary file in the
// target's folder (an unnamed one where the file system has them, so that a killed process
// leaves nothing behind), flushed to disk, given the old file's permission bits, owner, group,
// ACL and extended attributes, and commit() renames it over the target and flushes the folder:
// readers see the old file or the whole new one. A sticky folder such as /tmp takes this route
// too for a file of ours.
//
// Where a rename would break what the user has (a file with several hard links, one in a folder
// we may not write, one we may not give back its owner, group or attributes) or cannot replace
// it (a device or a pipe), the target is opened now and written in place by commit(). lock()
// (which commit() calls when it has not run) takes an exclusive lock, so that writers take
// turns, and reserves the whole new length, so that a full disk fails before one byte changes;
// commit() then writes, cuts the file to its new length and flushes it.
//
// A target without any write permission (even for root), one that cannot be opened for
// writing, or a folder, is refused. Symbolic links are followed to the file they name, as the
// kernel's own rule for sticky world-writable folders has it, at every component of the name
// (see followLinks). A loop of links is refused.
//
// A file too large to hold is made with the path alone and given its bytes by append() as they
// come: to the same staged file beside the target, or, where it is written in place, to an
// unnamed file in the temporary folder ($TMPDIR or /tmp), copied over the target by commit()
// once the lock has reserved its length, now known.
class StagedFile {
 public:
  // Bytes come later, by append().
  explicit StagedFile(const std::string& path) : StagedFile(path, Pieces{}, true) {}
  // The bytes must outlive the staged file.
  StagedFile(const std::string& path, std::span<const std::uint8_t> bytes) : StagedFile(path, Pieces{bytes}) {}
  // The pieces, one after another, are the file.
  StagedFile(const std::string& path, Pieces pieces) : StagedFile(path, std::move(pieces), false) {}
  ~StagedFile();  // a staged file never put in place leaves nothing behind
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const FileIdentity& identity() const { return identity_; }
  const std::string& shown() const { return shown_; }  // the full path, as messages name it
  bool inPlace() const { return inPlace_; }
  bool regular() const { return regular_; }  // a regular file, not a device or a pipe
  // The next bytes of a file made with the path alone; throws FileWriteError when they cannot
  // all be written.
  void append(std::span<const std::uint8_t> bytes);
  void lock();
  void commit();

  // An unnamed file of our own, read and written, for bytes to be worked over before they are
  // appended (a muxer that goes back over what it wrote): in the target's folder where the file
  // is staged there, in the temporary folder where it is written in place. Having no name, it
  // outlives the process in no case. Throws FileCreateError where none can be made.
  FileDescriptor scratchFile() const;

 private:
  StagedFile(const std::string& path, Pieces pieces, bool appended);
  bool stageByRename(const struct stat* old);
  bool writeInPlace();
  void dropStaged();

  std::string shown_;  // the full path, for messages
  FilePlace place_;    // the folder the links end in, and the target's name there
  FileIdentity identity_;
  Pieces pieces_;
  off_t length_ = 0;
  bool inPlace_ = false;
  bool regular_ = false;
  bool locked_ = false;
  bool appended_ = false;     // the bytes come by append()
  FileDescriptor spill_;      // where appended bytes wait for an in-place commit
  FileDescriptor fd_;         // the target, opened to be written in place
  FileDescriptor staged_;     // the staged file, until committed
  bool anonymous_ = false;    // the staged file has no name until commit()
  std::string temporary_;     // the staged file's name in the folder, while it has one
  RemovedOnStop cleanup_;     // that name, for a signal to remove
};

}  // namespace goldspiral
