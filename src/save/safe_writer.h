// Writing a whole file so that a failed save never damages what was there before.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "errors/user_error.h"

namespace goldspiral {

// "ファイル %s を作成できません": the file cannot be created or replaced.
class FileCreateError : public UserError {
 public:
  explicit FileCreateError(const std::string& path) : UserError("ファイル " + path + " を作成できません") {}
};

// "ストリームへの書き込みエラー": the bytes could not all be written (a full disk).
class FileWriteError : public UserError {
 public:
  FileWriteError() : UserError("ストリームへの書き込みエラー") {}
};

// Writes bytes to path, replacing an existing file without asking. The bytes go to a
// temporary file in the same folder, flushed to disk, which is then renamed over the target,
// so readers see the old file or the whole new one. A target that cannot be written (a
// read-only file, a folder) is refused rather than replaced; a symbolic link is followed to
// the file it names; a replaced file keeps its permission bits. A target that is not a
// regular file (a device such as /dev/full) is written in place.
void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace goldspiral
