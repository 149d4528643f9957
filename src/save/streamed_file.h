// A file written piece by piece, for outputs too large to be held whole, and put in place
// whole or not at all like a StagedFile.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "save/safe_writer.h"

namespace goldspiral {

// The bytes go to a temporary file as they come: beside the target, which commit() renames it
// over; or, where the target must keep its identity (several hard links, another owner, a
// folder we may not write or a sticky one) or is no regular file, in the temporary folder, and
// commit() copies them over the target in place. The same targets as StagedFile's are refused,
// when the file is made. Standard output ("-") takes the bytes as they come.
class StreamedFile {
 public:
  explicit StreamedFile(const std::string& path);
  ~StreamedFile();  // a file never put in place leaves nothing behind
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // Throws FileWriteError when the bytes cannot all be written.
  void write(std::span<const std::uint8_t> bytes);
  void commit();

 private:
  std::string shown_;   // the full path, for messages
  std::string target_;  // the name the links end at
  int fd_ = -1;
  bool standardOutput_ = false;
  bool inPlace_ = false;
  std::string temporary_;
};

}  // namespace goldspiral
