// The safe file writer: temporary file, flush, rename.
#include "save/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace goldspiral {
namespace {

namespace fs = std::filesystem;

std::string shownPath(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// The name a chain of symbolic links ends at; the name itself when it is no link.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(4096, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    const fs::path next(link);
    path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
  }
  return path;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Devices and pipes cannot be replaced by a rename; they take the bytes directly.
void writeInPlace(const std::string& target, const std::string& shown, std::span<const std::uint8_t> bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileCreateError(shown);
  const bool written = writeAll(fd, bytes);
  const bool closed = close(fd) == 0;
  if (!written || !closed) throw FileWriteError();
}

}  // namespace

void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string shown = shownPath(path);
  if (path.empty()) throw FileCreateError(shown);
  const std::string target = followLinks(path);

  struct stat st {};
  std::optional<struct stat> existing;
  if (stat(target.c_str(), &st) == 0) existing = st;
  if (existing && S_ISDIR(existing->st_mode)) throw FileCreateError(shown);
  if (existing && !S_ISREG(existing->st_mode)) return writeInPlace(target, shown, bytes);
  if (existing) {
    // The rename would replace a file that may not be written; ask the file itself.
    const int probe = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) throw FileCreateError(shown);
    close(probe);
  }

  const fs::path targetPath(target);
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw FileCreateError(shown);

  if (existing) {
    fchmod(fd, existing->st_mode & 07777);
    if (fchown(fd, existing->st_uid, existing->st_gid) != 0) { /* keep our own ownership */ }
  } else {
    fchmod(fd, newFileMode());
  }
  const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    unlink(temporary.c_str());
    throw FileWriteError();
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    throw FileCreateError(shown);
  }
}

}  // namespace goldspiral
