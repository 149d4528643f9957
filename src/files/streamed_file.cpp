// Streaming a file to the staged writer, or to standard output.
#include "files/streamed_file.h"

#include <unistd.h>

#include <cerrno>

#include "files/new_file.h"

namespace goldspiral {

StreamedFile::StreamedFile(const std::string& path) {
  if (path != "-") staged_ = std::make_unique<StagedFile>(path);
}

StreamedFile::~StreamedFile() = default;

void StreamedFile::write(std::span<const std::uint8_t> bytes) {
  if (staged_ != nullptr) staged_->append(bytes);
  else if (!writeAll(STDOUT_FILENO, Pieces{bytes})) throw FileWriteError(errno);
}

void StreamedFile::commit() {
  if (staged_ != nullptr) staged_->commit();
}

FileDescriptor StreamedFile::scratchFile() const {
  return staged_ != nullptr ? staged_->scratchFile() : temporaryFileFor("standard output");
}

}  // namespace goldspiral
