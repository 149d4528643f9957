// A file written piece by piece, for outputs too large to be held whole, and put in place
// whole or not at all like a StagedFile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "files/file_descriptor.h"
#include "files/safe_writer.h"

namespace goldspiral {

// A StagedFile given its bytes as they come: the same targets are refused, links followed and
// identities kept, and commit() puts it in place as the staged writer does (see StagedFile).
// Standard output ("-") takes the bytes as they come.
class StreamedFile {
 public:
  explicit StreamedFile(const std::string& path);
  ~StreamedFile();  // a file never put in place leaves nothing behind
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // Throws FileWriteError when the bytes cannot all be written.
  void write(std::span<const std::uint8_t> bytes);
  void commit();
  // An unnamed file of our own for bytes to be worked over before they are written: beside the
  // target as StagedFile::scratchFile() has it, in the temporary folder for standard output.
  FileDescriptor scratchFile() const;
  // The staged file, for writeFilesSafely to put in place with the others; none for standard
  // output.
  StagedFile* staged() { return staged_.get(); }

 private:
  std::unique_ptr<StagedFile> staged_;
};

}  // namespace goldspiral
