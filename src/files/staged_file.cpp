// The staged file: made beside the target or opened for an in-place write, then put in place.
#include "files/staged_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "errors/file_errors.h"
#include "files/attributes.h"
#include "files/new_file.h"
#include "files/signal_masks.h"
#include "files/write_all.h"

namespace goldspiral {
namespace {

std::string shownPath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// Renaming over the file would give it a new identity that cannot be made the old one: other
// names of it would not follow, or the folder or the file's owner does not let us.
bool staysInPlace(const struct stat& file, const FileDescriptor& folder) {
  if (file.st_nlink > 1) return true;
  if (faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return true;
  if (geteuid() == 0) return false;
  if (file.st_uid != geteuid()) return true;  // we could not give it back its owner
  struct stat dir {};
  return fstat(folder.get(), &dir) != 0;
}

}  // namespace

StagedFile::StagedFile(const std::string& path, Pieces pieces, bool appended)
    : shown_(shownPath(path)), pieces_(std::move(pieces)), appended_(appended) {
  for (const auto& piece : pieces_) length_ += static_cast<off_t>(piece.size());
  if (path.empty()) throw FileCreateError(shown_, ENOENT);
  place_ = followLinks(path, shown_);
  identity_ = identityAt(place_);

  struct stat st {};
  const bool exists = fstatat(place_.folder.get(), place_.name.c_str(), &st, 0) == 0;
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
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (place_.namesNoPath ? 0 : O_NOFOLLOW);
  fd_ = FileDescriptor(openat(place_.folder.get(), place_.name.c_str(), flags));
  if (!fd_.valid()) throw FileCreateError(shown_, errno);
  fcntl(fd_.get(), F_SETFL, fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
  if (fstat(fd_.get(), &st) != 0) throw FileCreateError(shown_, errno);
  regular_ = S_ISREG(st.st_mode);
  identity_ = {st.st_dev, st.st_ino, {}};
  inPlace_ = !regular_ || staysInPlace(st, place_.folder) || !stageByRename(&st);
  if (inPlace_) {
    // An unnamed file in the temporary folder for the bytes of an in-place target.
    if (appended_) spill_ = temporaryFileFor(shown_);
    return;
  }
  fd_.reset();
}

// False, with nothing left behind, where the staged file cannot be made the old one's equal.
bool StagedFile::stageByRename(const struct stat* old) {
  NewFile file = createIn(place_.folder, O_WRONLY, 0666);
  if (!file.fd.valid()) throw FileCreateError(shown_, errno);
  staged_ = std::move(file.fd);
  anonymous_ = file.name.empty();
  temporary_ = std::move(file.name);
  if (!anonymous_) cleanup_ = RemovedOnStop(place_.folder.get(), temporary_);
  if (old != nullptr && !copyAttributes(fd_.get(), *old, staged_.get())) {
    dropStaged();
    return false;
  }
  // Appended bytes are flushed by commit(), once they have all come.
  if (!writeAll(staged_.get(), pieces_) || (!appended_ && fsync(staged_.get()) != 0)) {
    const int error = errno;
    dropStaged();
    throw FileWriteError(error, shown_);
  }
  return true;
}

void StagedFile::append(std::span<const std::uint8_t> bytes) {
  const int to = inPlace_ ? spill_.get() : staged_.get();
  if (!appended_ || to < 0) throw FileWriteError(EBADF, shown_);
  if (!writeAll(to, Pieces{bytes})) throw FileWriteError(errno, shown_);
  length_ += static_cast<off_t>(bytes.size());
}

FileDescriptor StagedFile::scratchFile() const {
  if (inPlace_) return temporaryFileFor(shown_);
  FileDescriptor scratch = createUnnamedIn(place_.folder, O_RDWR, 0600);
  if (!scratch.valid()) throw FileCreateError(shown_, errno);
  return scratch;
}

// The new bytes over the target from its start: the pieces, or what was appended.
bool StagedFile::writeInPlace() {
  if (regular_ && lseek(fd_.get(), 0, SEEK_SET) != 0) return false;
  if (!spill_.valid()) return writeAll(fd_.get(), pieces_);
  if (lseek(spill_.get(), 0, SEEK_SET) != 0) return false;
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t n = read(spill_.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(fd_.get(), Pieces{std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n))})) return false;
  }
}

void StagedFile::dropStaged() {
  staged_.reset();
  if (!temporary_.empty()) unlinkat(place_.folder.get(), temporary_.c_str(), 0);
  temporary_.clear();
  cleanup_.release();
  anonymous_ = false;
}

StagedFile::~StagedFile() { dropStaged(); }

void StagedFile::lock() {
  if (!inPlace_ || locked_) return;
  locked_ = true;
  if (!regular_) return;
  while (flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
  // Blocks for the whole new length beyond what the file has, without changing what readers see.
  if (length_ > 0 && fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, 0, length_) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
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
    const bool written = writeInPlace() && (!regular_ || (ftruncate(fd_.get(), length_) == 0 && fsync(fd_.get()) == 0));
    const int writeError = errno;
    const bool closed = fd_.close();
    const int closeError = errno;
    spill_.reset();
    if (!written || !closed) throw FileWriteError(written ? closeError : writeError, shown_);
    return;
  }
  if (!staged_.valid()) throw FileWriteError(EBADF, shown_);  // put in place already
  if (appended_ && fsync(staged_.get()) != 0) throw FileWriteError(errno, shown_);
  const int folder = place_.folder.get();
  if (anonymous_) {
    // The unnamed file gets a name beside the target only now, for the rename.
    temporary_ = nameIn(place_.folder, staged_.get());
    if (temporary_.empty()) throw FileCreateError(shown_, errno);
    cleanup_ = RemovedOnStop(folder, temporary_);
  }
  if (renameat(folder, temporary_.c_str(), folder, place_.name.c_str()) != 0) throw FileCreateError(shown_, errno);
  temporary_.clear();
  cleanup_.release();
  dropStaged();
  // The folder's new entry reaches the disk too: the file is saved when we say so.
  FileDescriptor entries(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entries.valid() && fsync(entries.get()) != 0 && errno != EINVAL) throw FileWriteError(errno, shown_);
}

}  // namespace goldspiral
