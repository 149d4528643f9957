// Streaming a file to a temporary one, then putting it in place.
#include "save/streamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace goldspiral {
namespace {

namespace fs = std::filesystem;

// Gives the absolute form of the path for messages. The error_code overload of fs::absolute
// returns an empty path on failure, and in that case the text is shown as it was given.
std::string shownPath(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// Gives the folder that stat and access are checked against: "out/a.svg" gives "out", and a bare
// "a.svg" has no parent path, so it gives ".", the working folder.
std::string folderOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// The name a chain of symbolic links ends at (a dangling one names the file to create); the name
// itself when it is no link.
std::string followLinks(std::string path) {
  // The hop limit ends a loop of links. After 40 hops the last name reached is returned as it is.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // readlink does not end the text with a null. A result that fills the whole 4096-byte buffer
    // may have been cut short, so it is taken as the end of the chain.
    std::string link(4096, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    const fs::path next(link);
    // A relative link target is resolved against the link's own folder: "/a/b" pointing to "c"
    // becomes "/a/c".
    std::string followed = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    // The links of /proc (such as /dev/stdout's) name things that are no paths: the link itself
    // then opens what it names.
    struct stat at {};
    // A dangling link fails both lstat and stat, so the chain goes on to the name it points at,
    // and that file is then created.
    if (lstat(followed.c_str(), &at) != 0 && stat(path.c_str(), &at) == 0) return path;
    path = std::move(followed);
  }
  return path;
}

// True when renaming a new file over the target would give it a different identity. That is the
// case with extra hard links, another owner, or a folder that cannot be stat'ed, is sticky, or is
// not writable.
bool keepsIdentityOnlyInPlace(const struct stat& file, const std::string& folder) {
  if (file.st_nlink > 1 || file.st_uid != geteuid()) return true;
  struct stat dir {};
  if (stat(folder.c_str(), &dir) != 0) return true;
  return (dir.st_mode & S_ISVTX) != 0 || access(folder.c_str(), W_OK) != 0;
}

// umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644, the
// mode a plain creat would give.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

StreamedFile::StreamedFile(const std::string& path) : shown_(shownPath(path)) {
  if (path == "-") {
    standardOutput_ = true;
    fd_ = STDOUT_FILENO;
    return;
  }
  // An empty path is refused as ENOENT before any call to the file system.
  if (path.empty()) throw FileCreateError(shown_, ENOENT);
  target_ = followLinks(path);
  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw FileCreateError(shown_, EISDIR);
  if (exists) {
    // A regular file with no write bit is refused outright, without trying to open it.
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw FileCreateError(shown_, EACCES);
    // The probe only checks that the target opens for writing; nothing is written. O_NONBLOCK
    // keeps a FIFO with no reader from blocking the open.
    const int probe = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) throw FileCreateError(shown_, errno);
    close(probe);
    // Devices, FIFOs and other non-regular targets are always written in place.
    inPlace_ = !S_ISREG(st.st_mode) || keepsIdentityOnlyInPlace(st, folderOf(target_));
  }
  std::string folder = folderOf(target_);
  if (inPlace_) {
    // An in-place temporary goes to TMPDIR, or to /tmp when TMPDIR is unset or empty, because the
    // target's folder may not be writable.
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  std::string name = ".";
  name += fs::path(target_).filename().string();
  // mkostemp replaces the six X's in the buffer, so `temporary` ends up holding the real name of
  // the hidden temporary file.
  name += ".XXXXXX";
  std::string temporary = (fs::path(folder) / name).string();
  fd_ = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd_ < 0) throw FileCreateError(shown_, errno);
  // Set only after mkostemp succeeds, so the destructor never unlinks a name that was not created.
  temporary_ = temporary;
  // An in-place temporary keeps mkostemp's own mode. Only a file that will be renamed over the
  // target takes the target's mode and owner.
  if (inPlace_) return;
  if (exists) {
    // Copies every permission bit, setuid, setgid and sticky included. If fchown fails, for
    // example when setting a group we are not in, the file keeps our own ownership.
    fchmod(fd_, st.st_mode & 07777);
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) { /* keep our own ownership */ }
  } else {
    fchmod(fd_, newFileMode());
  }
}

// Standard output is never closed. A non-empty temporary_ is still a staging file: either it was
// never renamed, or it was already copied in place. Either way it is removed.
StreamedFile::~StreamedFile() {
  if (!standardOutput_ && fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void StreamedFile::write(std::span<const std::uint8_t> bytes) {
  // errno is read right after writeAll fails, before any other call can change it.
  if (!writeAll(fd_, Pieces{bytes})) throw FileWriteError(errno);
}

// Does nothing for standard output. A replaceable target is flushed, closed and renamed. Otherwise
// the staged bytes are copied over the target's own inode.
void StreamedFile::commit() {
  if (standardOutput_) return;
  if (!inPlace_) {
    // fsync runs before the rename, so the new name never points at data that has not reached the
    // disk. errno is saved because close may overwrite it.
    const bool flushed = fsync(fd_) == 0;
    const int error = errno;
    const bool closed = close(fd_) == 0;
    // Cleared so that the destructor does not close the descriptor a second time.
    fd_ = -1;
    if (!flushed || !closed) throw FileWriteError(flushed ? errno : error);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) throw FileCreateError(shown_, errno);
    // Cleared after the rename, otherwise the destructor would unlink the target that has just
    // been put in place.
    temporary_.clear();
    return;
  }
  // Copied over the target, then cut to its length, as the staged writer writes in place.
  const int out = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  // Opened without O_TRUNC, so the target keeps its inode and its other links, and a device can be
  // written too.
  if (out < 0) throw FileCreateError(shown_, errno);
  struct stat st {};
  // Only a regular file is truncated afterwards; devices and pipes are just written.
  const bool regular = fstat(out, &st) == 0 && S_ISREG(st.st_mode);
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  off_t length = 0;
  // The temporary's offset is at its end after the writes, so it is rewound before the bytes are
  // read back.
  bool written = lseek(fd_, 0, SEEK_SET) == 0;
  while (written) {
    const ssize_t n = read(fd_, buffer.data(), buffer.size());
    // A read cut off by a signal is retried; any other error or the end of the file stops the
    // loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = n == 0;
      break;
    }
    written = writeAll(out, Pieces{std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n))});
    length += n;
  }
  // Cuts off the old tail: a 10 MB target rewritten with 3 MB keeps only the first 3 MB and is
  // then flushed to disk.
  written = written && (!regular || (ftruncate(out, length) == 0 && fsync(out) == 0));
  // Captured before close, which may change errno.
  const int writeError = errno;
  const bool closed = close(out) == 0;
  if (!written || !closed) throw FileWriteError(written ? errno : writeError);
}

}  // namespace goldspiral
