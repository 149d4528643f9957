// Writing whole files so that a failed save never damages what was there before.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "errors/file_errors.h"
#include "files/bytes.h"

namespace goldspiral {

// Where a file is, told apart from every other: its device and inode once it exists, its
// folder's and its name before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for an existing file
  bool operator==(const FileIdentity&) const = default;
};

// The file a path names once its links are followed as the writer follows them; nothing where
// the writer would refuse it or its folder cannot be found.
std::optional<FileIdentity> identityOf(const std::string& path);

// One file to be replaced whole or not at all: staged first, put in place by commit().
//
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
// kernel's own rule for sticky world-writable folders has it: there a link is followed only when
// it belongs to us or to the folder's owner. A loop of links is refused.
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

 private:
  StagedFile(const std::string& path, Pieces pieces, bool appended);
  bool stageByRename(const struct stat* old);
  void openSpill();
  bool writeInPlace();
  void dropStaged();

  std::string shown_;   // the full path, for messages
  std::string target_;  // the name the links end at
  std::string folder_;
  FileIdentity identity_;
  Pieces pieces_;
  off_t length_ = 0;
  bool inPlace_ = false;
  bool regular_ = false;
  bool locked_ = false;
  bool appended_ = false;     // the bytes come by append()
  int spill_ = -1;            // where appended bytes wait for an in-place commit
  int fd_ = -1;               // the target, opened to be written in place
  int staged_ = -1;           // the staged file, until committed
  bool anonymous_ = false;    // the staged file has no name until commit()
  std::string temporary_;     // the staged file's name, while it has one
  int cleanupSlot_ = -1;      // where a signal finds the name to remove
};

// Writes bytes to path, replacing an existing file without asking.
void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes all the pieces to a descriptor, one after another; false with errno set when it cannot
// (ENOSPC where the descriptor takes no more, EPIPE where a pipe's reader has gone).
bool writeAll(int fd, const Pieces& pieces);

// Writes several files: all are staged (the in-place ones locked and reserved, in one order for
// every process, so that two writers of the same files cannot wait on each other) before any is
// put in place, so a failure on one leaves every target as it was. beforeCommit, if given, runs
// between (the renderer's standard output). Two paths that name one file are refused.
struct FileToWrite {
  std::string path;
  Pieces pieces;
};
// Files given their bytes by append() beforehand (streamed) are held to the same rules and put
// in place with the rest, after beforeCommit.
void writeFilesSafely(const std::vector<FileToWrite>& files, const std::function<void()>& beforeCommit = {},
                      const std::vector<StagedFile*>& streamed = {});

}  // namespace goldspiral
