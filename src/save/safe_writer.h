// Writing whole files so that a failed save never damages what was there before.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "errors/user_error.h"
#include "save/bytes.h"

namespace goldspiral {

// A file error keeps the system's reason, for a face that shows more than the message.
class FileError : public UserError {
 public:
  FileError(const std::string& message, int error) : UserError(message), error_(error) {}
  // The system's words for what went wrong ("Permission denied"); empty where it gave none.
  std::string reason() const;

 private:
  int error_;
};

// "ファイル %s を作成できません": the file cannot be created or replaced.
class FileCreateError : public FileError {
 public:
  FileCreateError(const std::string& path, int error) : FileError("ファイル " + path + " を作成できません", error) {}
};

// "ストリームへの書き込みエラー": the bytes could not all be written (a full disk).
class FileWriteError : public FileError {
 public:
  explicit FileWriteError(int error) : FileError("ストリームへの書き込みエラー", error) {}
};

// One file to be replaced whole or not at all: staged first, put in place by commit().
//
// Where the rename is safe, the bytes go to a temporary file in the target's folder, flushed to
// disk, and commit() renames it over the target, so readers see the old file or the whole new
// one. Where a rename would change the file's identity (a file with several hard links, one
// owned by someone else, one in a folder we may not write or in a sticky folder such as /tmp),
// or cannot replace it (a device or a pipe), the target is checked now and written in place
// (truncated, written, flushed) by commit(). A target without any write permission (even for
// root), one that cannot be opened for writing, or a folder, is refused. A symbolic link is
// followed to the file it names; a replaced file keeps its permission bits.
class StagedFile {
 public:
  // The bytes must outlive the staged file.
  StagedFile(const std::string& path, std::span<const std::uint8_t> bytes) : StagedFile(path, Pieces{bytes}) {}
  // The pieces, one after another, are the file.
  StagedFile(const std::string& path, Pieces pieces);
  ~StagedFile();  // a staged file never put in place leaves nothing behind
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void commit();

 private:
  std::string shown_;   // the full path, for messages
  std::string target_;  // the name the links end at
  Pieces pieces_;
  bool inPlace_ = false;
  std::string temporary_;  // the staged file, until committed
};

// Writes bytes to path, replacing an existing file without asking.
void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes all the pieces to a descriptor, one after another; false with errno set when it cannot
// (ENOSPC where the descriptor takes no more).
bool writeAll(int fd, const Pieces& pieces);

// Writes several files: all are staged before any is put in place, so a failure on one leaves
// every target as it was.
struct FileToWrite {
  std::string path;
  Pieces pieces;
};
void writeFilesSafely(const std::vector<FileToWrite>& files);

}  // namespace goldspiral
