// The safe file writer: staged in a temporary file or checked for an in-place write, then put
// in place.
#include "save/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

namespace goldspiral {
namespace {

namespace fs = std::filesystem;

std::string shownPath(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// The name a chain of symbolic links ends at (a dangling one names the file to create); the name
// itself when it is no link.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(4096, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    const fs::path next(link);
    std::string followed = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    // The links of /proc (such as /dev/stdout's) name things that are no paths: the link itself
    // then opens what it names.
    struct stat at {};
    if (lstat(followed.c_str(), &at) != 0 && stat(path.c_str(), &at) == 0) return path;
    path = std::move(followed);
  }
  return path;
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string folderOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// Renaming over the file would give it a new identity: other names of it, its owner, or a
// folder that does not let us rename would not follow.
bool keepsIdentityOnlyInPlace(const struct stat& file, const std::string& folder) {
  if (file.st_nlink > 1 || file.st_uid != geteuid()) return true;
  struct stat dir {};
  if (stat(folder.c_str(), &dir) != 0) return true;
  return (dir.st_mode & S_ISVTX) != 0 || access(folder.c_str(), W_OK) != 0;
}

}  // namespace

std::string FileError::reason() const { return error_ != 0 ? std::strerror(error_) : std::string(); }

bool writeAll(int fd, const Pieces& pieces) {
  // writev takes a bounded number of pieces at a time, and may write less than it is given.
  std::vector<iovec> left;
  left.reserve(pieces.size());
  for (const auto& piece : pieces)
    if (!piece.empty()) left.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
  std::size_t first = 0;
  while (first < left.size()) {
    const auto count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
    ssize_t n = writev(fd, left.data() + first, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    while (n > 0) {
      iovec& piece = left[first];
      const auto taken = std::min(static_cast<std::size_t>(n), piece.iov_len);
      piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + taken;
      piece.iov_len -= taken;
      n -= static_cast<ssize_t>(taken);
      if (piece.iov_len == 0) ++first;
    }
  }
  return true;
}

StagedFile::StagedFile(const std::string& path, Pieces pieces)
    : shown_(shownPath(path)), pieces_(std::move(pieces)) {
  if (path.empty()) throw FileCreateError(shown_, ENOENT);
  target_ = followLinks(path);

  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw FileCreateError(shown_, EISDIR);
  if (exists) {
    // Refused before anything is written: no write permission for anyone, or none for us.
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw FileCreateError(shown_, EACCES);
    const int probe = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) throw FileCreateError(shown_, errno);
    close(probe);
    inPlace_ = !S_ISREG(st.st_mode) || keepsIdentityOnlyInPlace(st, folderOf(target_));
    if (inPlace_) return;
  }

  std::string name = ".";
  name += fs::path(target_).filename().string();
  name += ".XXXXXX";
  std::string temporary = (fs::path(folderOf(target_)) / name).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw FileCreateError(shown_, errno);
  temporary_ = temporary;
  if (exists) {
    fchmod(fd, st.st_mode & 07777);
    if (fchown(fd, st.st_uid, st.st_gid) != 0) { /* keep our own ownership */ }
  } else {
    fchmod(fd, newFileMode());
  }
  const bool written = writeAll(fd, pieces_) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeError;
    unlink(temporary_.c_str());  // a constructor that throws has no destructor to do it
    throw FileWriteError(error);
  }
}

StagedFile::~StagedFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void StagedFile::commit() {
  if (inPlace_) {
    // A file is written over and then cut to its new length: the blocks it has are used again,
    // not given up and taken anew, so a file as long as before needs no free space.
    const int fd = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileCreateError(shown_, errno);
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    off_t length = 0;
    for (const auto& piece : pieces_) length += static_cast<off_t>(piece.size());
    const bool written =
        writeAll(fd, pieces_) && (!regular || (ftruncate(fd, length) == 0 && fsync(fd) == 0));
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) throw FileWriteError(written ? errno : writeError);
    return;
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) throw FileCreateError(shown_, errno);
  temporary_.clear();
}

void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
  StagedFile file(path, bytes);
  file.commit();
}

void writeFilesSafely(const std::vector<FileToWrite>& files) {
  std::vector<std::unique_ptr<StagedFile>> staged;
  for (const FileToWrite& file : files) staged.push_back(std::make_unique<StagedFile>(file.path, file.pieces));
  for (auto& file : staged) file->commit();
}

}  // namespace goldspiral
