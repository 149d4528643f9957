// The errors of files a user names: one that cannot be created, replaced or written, with the
// file's name and the system's reason kept beside the message.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "errors/user_error.h"

namespace goldspiral {

// A file error keeps the file's name and the system's reason, for a face that shows more than
// the message.
class FileError : public UserError {
 public:
  FileError(const std::string& message, int error, std::string file = {}, std::string why = {})
      : UserError(message), error_(error), file_(std::move(file)), why_(std::move(why)) {}
  // Why it went wrong: the system's words ("Permission denied"), or the writer's own where the
  // system had none; empty where neither says more.
  std::string reason() const {
    if (!why_.empty()) return why_;
    return error_ != 0 ? std::strerror(error_) : std::string();
  }
  // The system's error number; 0 where it gave none.
  int error() const { return error_; }
  // The file's full name; empty where the message does not concern one file.
  const std::string& file() const { return file_; }

 private:
  int error_;
  std::string file_;
  std::string why_;
};

// "ファイル %s を作成できません": the file cannot be created or replaced.
class FileCreateError : public FileError {
 public:
  FileCreateError(const std::string& path, int error, std::string why = {})
      : FileError("ファイル " + path + " を作成できません", error, path, std::move(why)) {}
};

// "ストリームへの書き込みエラー": the bytes could not all be written (a full disk). The file's name
// is kept beside the message, which stays the save's own.
class FileWriteError : public FileError {
 public:
  explicit FileWriteError(int error, std::string path = {}) : FileError("ストリームへの書き込みエラー", error, std::move(path)) {}
};

}  // namespace goldspiral
