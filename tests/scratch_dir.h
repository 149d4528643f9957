// Scratch folders for file tests, and small tmpfs mounts that make disk faults real.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace goldspiral::testing {

namespace fs = std::filesystem;

// The test program's scratch folders, removed when it ends.
class ScratchFolders {
 public:
  ~ScratchFolders() {
    std::error_code ignored;
    for (const fs::path& dir : dirs_) fs::remove_all(dir, ignored);
  }
  void add(const fs::path& dir) { dirs_.push_back(dir); }

 private:
  std::vector<fs::path> dirs_;
};

inline fs::path scratchDir(const std::string& name) {
  static ScratchFolders folders;
  const fs::path dir = fs::path(::testing::TempDir()) / (name + "." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  folders.add(dir);
  return dir;
}

inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A tmpfs of a given size at a folder of its own, unmounted at the end; unavailable where
// the machine does not let the test mount.
class SmallTmpfs {
 public:
  // An ordinary folder by default, not the sticky one a tmpfs starts as.
  SmallTmpfs(const fs::path& at, const std::string& size, const std::string& mode = "0755") : path_(at) {
    fs::create_directories(at);
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size + ",mode=" + mode).c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool remountReadOnly() { return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool mounted_ = false;
};

}  // namespace goldspiral::testing
