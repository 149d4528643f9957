// A file of our own in the temporary folder for a library that writes only to a named file,
// removed when done with.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace goldspiral {

class ScratchFile {
 public:
  // Named "<stem>-XXXXXX<extension>" (the extension may be empty); made() says whether it was
  // made, error() why not.
  ScratchFile(const std::string& stem, const std::string& extension) {
    path_ = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string() + extension;
    const int fd = mkstemps(path_.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
      error_ = errno;
      return;
    }
    close(fd);
    made_ = true;
  }
  ~ScratchFile() {
    if (made_) unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool made() const { return made_; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
  int error_ = 0;
};

}  // namespace goldspiral
