// The safe file writer: staged in a temporary file or opened for an in-place write, then put
// in place.
#include "files/safe_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace goldspiral {
namespace {

namespace fs = std::filesystem;

std::string shownPath(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

std::string folderOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

bool stickyAndWorldWritable(const struct stat& dir) { return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0; }

struct Resolved {
  std::string target;
  bool namesNoPath = false;  // a link of /proc's, which only the link itself opens
};

// The name a chain of symbolic links ends at (a dangling one names the file to create); the name
// itself when it is no link. In a sticky world-writable folder a link is followed only when it
// is ours or the folder owner's, as the kernel's protected_symlinks has it: otherwise anyone
// could point root's output at any file.
Resolved followLinks(const std::string& path, const std::string& shown) {
  std::string at = path;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {at};
    if (hops == 40) throw FileCreateError(shown, ELOOP);
    struct stat dir {};
    if (stat(folderOf(at).c_str(), &dir) == 0 && stickyAndWorldWritable(dir) && link.st_uid != geteuid() &&
        link.st_uid != dir.st_uid)
      throw FileCreateError(shown, EACCES,
                            "a link in a sticky world-writable folder that is neither ours nor the folder owner's: "
                            "not followed");
    std::string text(PATH_MAX, '\0');
    const ssize_t n = readlink(at.c_str(), text.data(), text.size());
    if (n < 0 || static_cast<std::size_t>(n) >= text.size()) throw FileCreateError(shown, n < 0 ? errno : ENAMETOOLONG);
    text.resize(static_cast<std::size_t>(n));
    const fs::path next(text);
    std::string followed = next.is_absolute() ? next.string() : (fs::path(at).parent_path() / next).string();
    // The links of /proc (such as /dev/stdout's) name things that are no paths: the link itself
    // then opens what it names.
    struct stat named {};
    if (lstat(followed.c_str(), &named) != 0 && stat(at.c_str(), &named) == 0) return {at, true};
    at = std::move(followed);
  }
}

FileIdentity identityAt(const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return {st.st_dev, st.st_ino, {}};
  if (stat(folderOf(target).c_str(), &st) == 0) return {st.st_dev, st.st_ino, fs::path(target).filename().string()};
  return {0, 0, target};
}

// Renaming over the file would give it a new identity that cannot be made the old one: other
// names of it would not follow, or the folder or the file's owner does not let us.
bool staysInPlace(const struct stat& file, const std::string& folder) {
  if (file.st_nlink > 1) return true;
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
  if (geteuid() == 0) return false;
  if (file.st_uid != geteuid()) return true;  // we could not give it back its owner
  struct stat dir {};
  return stat(folder.c_str(), &dir) != 0;
}

std::string randomName() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> noise{};
  if (getrandom(noise.data(), noise.size(), 0) != static_cast<ssize_t>(noise.size()))
    for (auto& c : noise) c = static_cast<unsigned char>(std::rand());
  std::string name = ".gs";  // short, so that any name that fits the folder can be staged
  for (unsigned char c : noise) name += letters[c % (sizeof letters - 1)];
  return name;
}

// Staged files that have a name, removed if SIGINT, SIGTERM or SIGHUP ends the program first.
// The handler touches only these slots, unlink and raise: all safe in a signal.
struct CleanupSlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a name
  char path[PATH_MAX];
};
std::array<CleanupSlot, 32> cleanupSlots;

void removeStagedAndStop(int signal) {
  for (CleanupSlot& slot : cleanupSlots)
    if (slot.state.load() == 2) unlink(slot.path);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void installCleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;  // someone else's
      struct sigaction handler {};
      handler.sa_handler = removeStagedAndStop;
      sigfillset(&handler.sa_mask);
      sigaction(signal, &handler, nullptr);
    }
  });
}

int claimCleanup(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  installCleanup();
  for (std::size_t i = 0; i < cleanupSlots.size(); ++i) {
    int free = 0;
    if (!cleanupSlots[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(cleanupSlots[i].path, name.c_str(), name.size() + 1);
    cleanupSlots[i].state.store(2);
    return static_cast<int>(i);
  }
  return -1;
}

void releaseCleanup(int& slot) {
  if (slot >= 0) cleanupSlots[static_cast<std::size_t>(slot)].state.store(0);
  slot = -1;
}

std::vector<std::string> attributeNames(ssize_t (*list)(const char*, char*, std::size_t), const char* path, bool* ok) {
  std::vector<std::string> names;
  const ssize_t size = list(path, nullptr, 0);
  if (size < 0) {
    *ok = errno == ENOTSUP;  // a file system without them: nothing to copy
    return names;
  }
  std::string all(static_cast<std::size_t>(size), '\0');
  const ssize_t got = list(path, all.data(), all.size());
  if (got < 0) {
    *ok = false;
    return names;
  }
  for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
    const std::size_t end = all.find('\0', at);
    names.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  *ok = true;
  return names;
}

// The old file's extended attributes (its ACL among them, as system.posix_acl_access) on the
// staged file, and none that the old file lacks (such as an ACL the folder's default gave the
// new one). False where one cannot be copied: then the rename would lose it.
bool copyAttributes(const std::string& from, int to) {
  bool ok = false;
  const std::vector<std::string> names = attributeNames(llistxattr, from.c_str(), &ok);
  if (!ok) return false;
  std::vector<char> value;
  for (const std::string& name : names) {
    const ssize_t size = lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0 || fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
  }
  const std::string own = "/proc/self/fd/" + std::to_string(to);
  bool listed = false;
  for (const std::string& name : attributeNames(listxattr, own.c_str(), &listed))
    if (std::find(names.begin(), names.end(), name) == names.end() && fremovexattr(to, name.c_str()) != 0) return false;
  return true;
}

// Writes to pipes report a reader that has gone as EPIPE, not as a signal that ends the program.
class QuietBrokenPipe {
 public:
  QuietBrokenPipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~QuietBrokenPipe() {
    const int saved = errno;
    if (!wasPending_) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
  }

 private:
  sigset_t pipe_, old_;
  bool wasPending_ = false;
};

// SIGINT, SIGTERM and SIGHUP held back while it lives, then delivered.
class HeldStopSignals {
 public:
  explicit HeldStopSignals(bool hold) : held_(hold) {
    if (!held_) return;
    sigset_t stop;
    sigemptyset(&stop);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
    pthread_sigmask(SIG_BLOCK, &stop, &old_);
  }
  ~HeldStopSignals() {
    if (!held_) return;
    const int saved = errno;
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
  }

 private:
  bool held_;
  sigset_t old_;
};

}  // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    const FileIdentity identity = identityAt(followLinks(path, path).target);
    if (identity.device == 0 && identity.inode == 0) return std::nullopt;
    return identity;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

bool writeAll(int fd, const Pieces& pieces) {
  const QuietBrokenPipe quiet;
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

StagedFile::StagedFile(const std::string& path, Pieces pieces, bool appended)
    : shown_(shownPath(path)), pieces_(std::move(pieces)), appended_(appended) {
  for (const auto& piece : pieces_) length_ += static_cast<off_t>(piece.size());
  if (path.empty()) throw FileCreateError(shown_, ENOENT);
  const Resolved resolved = followLinks(path, shown_);
  target_ = resolved.target;
  folder_ = folderOf(target_);
  identity_ = identityAt(target_);

  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw FileCreateError(shown_, errno);
  if (exists && S_ISDIR(st.st_mode)) throw FileCreateError(shown_, EISDIR);
  if (!exists) {
    stageByRename(nullptr);
    return;
  }
  // Refused before anything is written: no write permission for anyone, or none for us.
  if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw FileCreateError(shown_, EACCES);
  // A pipe is opened without waiting for a reader, and kept: a reader that leaves later gives
  // a write error, not an open that waits for good.
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (resolved.namesNoPath ? 0 : O_NOFOLLOW);
  fd_ = open(target_.c_str(), flags);
  if (fd_ < 0) throw FileCreateError(shown_, errno);
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  if (fstat(fd_, &st) != 0) {
    const int error = errno;
    close(fd_);  // a constructor that throws has no destructor to do it
    fd_ = -1;
    throw FileCreateError(shown_, error);
  }
  regular_ = S_ISREG(st.st_mode);
  identity_ = {st.st_dev, st.st_ino, {}};
  inPlace_ = !regular_ || staysInPlace(st, folder_) || !stageByRename(&st);
  if (inPlace_) {
    if (appended_) openSpill();
    return;
  }
  close(fd_);
  fd_ = -1;
}

// False, with nothing left behind, where the staged file cannot be made the old one's equal.
bool StagedFile::stageByRename(const struct stat* old) {
  int fd = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    anonymous_ = true;
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
      const std::string name = (fs::path(folder_) / randomName()).string();
      fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        temporary_ = name;
        cleanupSlot_ = claimCleanup(name);
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  if (fd < 0) {
    const int error = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    throw FileCreateError(shown_, error);
  }
  if (old != nullptr) {
    struct stat mine {};
    const bool owned = fstat(fd, &mine) == 0 && (mine.st_uid == old->st_uid && mine.st_gid == old->st_gid ? true
                                                     : fchown(fd, old->st_uid, old->st_gid) == 0);
    if (!owned || !copyAttributes(target_, fd) || fchmod(fd, old->st_mode & 07777) != 0) {
      close(fd);
      dropStaged();
      return false;
    }
  }
  // Appended bytes are flushed by commit(), once they have all come.
  const bool written = writeAll(fd, pieces_) && (appended_ || fsync(fd) == 0);
  const int error = errno;
  if (!written) {
    close(fd);
    dropStaged();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    throw FileWriteError(error, shown_);
  }
  staged_ = fd;
  return true;
}

// An unnamed file in the temporary folder for the bytes of an in-place target: a killed process
// leaves nothing behind. Where the file system has no unnamed files, a named one loses its name
// at once.
void StagedFile::openSpill() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  spill_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (spill_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; spill_ < 0 && attempt < 100; ++attempt) {
      const std::string name = (fs::path(folder) / randomName()).string();
      spill_ = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (spill_ >= 0) unlink(name.c_str());
      else if (errno != EEXIST) break;
    }
  }
  if (spill_ < 0) {
    const int error = errno;
    if (fd_ >= 0) close(fd_);  // a constructor that throws has no destructor to do it
    fd_ = -1;
    throw FileCreateError(shown_, error, "no temporary file in " + folder);
  }
}

void StagedFile::append(std::span<const std::uint8_t> bytes) {
  const int to = inPlace_ ? spill_ : staged_;
  if (!appended_ || to < 0) throw FileWriteError(EBADF, shown_);
  if (!writeAll(to, Pieces{bytes})) throw FileWriteError(errno, shown_);
  length_ += static_cast<off_t>(bytes.size());
}

// The new bytes over the target from its start: the pieces, or what was appended.
bool StagedFile::writeInPlace() {
  if (regular_ && lseek(fd_, 0, SEEK_SET) != 0) return false;
  if (spill_ < 0) return writeAll(fd_, pieces_);
  if (lseek(spill_, 0, SEEK_SET) != 0) return false;
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t n = read(spill_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(fd_, Pieces{std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n))})) return false;
  }
}

void StagedFile::dropStaged() {
  if (staged_ >= 0) close(staged_);
  staged_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  releaseCleanup(cleanupSlot_);
  anonymous_ = false;
}

StagedFile::~StagedFile() {
  dropStaged();
  if (fd_ >= 0) close(fd_);
  if (spill_ >= 0) close(spill_);
}

void StagedFile::lock() {
  if (!inPlace_ || locked_) return;
  locked_ = true;
  if (!regular_) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Blocks for the whole new length beyond what the file has, without changing what readers see.
  if (length_ > 0 && fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, length_) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    throw FileWriteError(errno, shown_);
}

void StagedFile::commit() {
  if (inPlace_) {
    lock();
    // The new bytes go over the old ones from the start, and the file is then cut to their
    // length: the blocks it has are used again, and the lock keeps other writers waiting. A
    // request to stop waits until a regular file is whole (a pipe may block for good, so it
    // does not hold them).
    const HeldStopSignals held(regular_);
    const bool written = writeInPlace() && (!regular_ || (ftruncate(fd_, length_) == 0 && fsync(fd_) == 0));
    const int writeError = errno;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (spill_ >= 0) close(spill_);
    spill_ = -1;
    if (!written || !closed) throw FileWriteError(written ? errno : writeError, shown_);
    return;
  }
  if (staged_ < 0) throw FileWriteError(EBADF, shown_);  // put in place already
  if (appended_ && fsync(staged_) != 0) throw FileWriteError(errno, shown_);
  if (anonymous_) {
    // The unnamed file gets a name beside the target only now, for the rename.
    const std::string own = "/proc/self/fd/" + std::to_string(staged_);
    for (int attempt = 0; temporary_.empty() && attempt < 100; ++attempt) {
      const std::string name = (fs::path(folder_) / randomName()).string();
      if (linkat(staged_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
          (errno != EEXIST && linkat(AT_FDCWD, own.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
        temporary_ = name;
        cleanupSlot_ = claimCleanup(name);
      } else if (errno != EEXIST) {
        throw FileCreateError(shown_, errno);
      }
    }
    if (temporary_.empty()) throw FileCreateError(shown_, EEXIST);
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) throw FileCreateError(shown_, errno);
  temporary_.clear();
  releaseCleanup(cleanupSlot_);
  dropStaged();
  // The folder's new entry reaches the disk too: the file is saved when we say so.
  const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    const bool flushed = fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    close(folder);
    if (!flushed) throw FileWriteError(error, shown_);
  }
}

void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
  writeFilesSafely({{path, Pieces{bytes}}});
}

void writeFilesSafely(const std::vector<FileToWrite>& files, const std::function<void()>& beforeCommit,
                      const std::vector<StagedFile*>& streamed) {
  // The streamed files come first: they are staged already.
  std::vector<std::unique_ptr<StagedFile>> owned;
  std::vector<StagedFile*> staged;
  for (StagedFile* file : streamed) {
    for (const StagedFile* other : staged)
      if (other->identity() == file->identity())
        throw FileCreateError(file->shown(), EINVAL, "the same file as " + other->shown());
    staged.push_back(file);
  }
  for (const FileToWrite& file : files) {
    owned.push_back(std::make_unique<StagedFile>(file.path, file.pieces));
    for (const StagedFile* other : staged)
      if (other->identity() == owned.back()->identity())
        throw FileCreateError(owned.back()->shown(), EINVAL, "the same file as " + other->shown());
    staged.push_back(owned.back().get());
  }
  std::vector<StagedFile*> inPlace;
  for (StagedFile* file : staged)
    if (file->inPlace()) inPlace.push_back(file);
  std::sort(inPlace.begin(), inPlace.end(), [](const StagedFile* a, const StagedFile* b) {
    return std::pair(a->identity().device, a->identity().inode) < std::pair(b->identity().device, b->identity().inode);
  });
  for (StagedFile* file : inPlace) file->lock();
  if (beforeCommit) beforeCommit();
  // A request to stop waits until every file is in place, unless one is a pipe or a device that
  // may block for good.
  const bool mayBlock =
      std::any_of(staged.begin(), staged.end(), [](const StagedFile* file) { return file->inPlace() && !file->regular(); });
  const HeldStopSignals held(!mayBlock);
  for (StagedFile* file : staged) file->commit();
}

}  // namespace goldspiral
