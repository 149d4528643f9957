// Creating files beside a target: unnamed where the file system allows, otherwise under a fresh
// name that no other file has.
#include "files/new_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "errors/file_errors.h"

namespace goldspiral {
namespace {

std::string randomName() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> noise{};
  if (getrandom(noise.data(), noise.size(), 0) != static_cast<ssize_t>(noise.size()))
    for (auto& c : noise) c = static_cast<unsigned char>(std::rand());
  std::string name = ".gs";  // short, so that any name that fits the folder can be staged
  for (unsigned char c : noise) name += letters[c % (sizeof letters - 1)];
  return name;
}

// Calls make with fresh names until one is not taken yet: the name it made, or empty with errno
// set where make failed for another reason, or a hundred names in a row were taken (EEXIST).
std::string withFreshName(const std::function<bool(const std::string& name)>& make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = randomName();
    if (make(name)) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

NewFile createIn(const FileDescriptor& folder, int access, mode_t mode) {
  NewFile file{FileDescriptor(openat(folder.get(), ".", O_TMPFILE | access | O_CLOEXEC, mode)), {}};
  // Only a file system without unnamed files is worth a named one: any other failure would
  // fail the same way.
  if (file.fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return file;
  file.name = withFreshName([&](const std::string& name) {
    file.fd = FileDescriptor(openat(folder.get(), name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    return file.fd.valid();
  });
  return file;
}

FileDescriptor createUnnamedIn(const FileDescriptor& folder, int access, mode_t mode) {
  NewFile file = createIn(folder, access, mode);
  if (!file.name.empty()) unlinkat(folder.get(), file.name.c_str(), 0);
  return std::move(file.fd);
}

std::string nameIn(const FileDescriptor& folder, int fd) {
  const std::string own = "/proc/self/fd/" + std::to_string(fd);
  return withFreshName([&](const std::string& name) {
    // Linking by the descriptor itself takes a privilege; through /proc it takes none.
    return linkat(fd, "", folder.get(), name.c_str(), AT_EMPTY_PATH) == 0 ||
           (errno != EEXIST && linkat(AT_FDCWD, own.c_str(), folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0);
  });
}

std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

FileDescriptor temporaryFileFor(const std::string& shown) {
  const std::string folder = temporaryFolder();
  const FileDescriptor at(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  FileDescriptor file = at.valid() ? createUnnamedIn(at, O_RDWR, 0600) : FileDescriptor();
  if (!file.valid()) throw FileCreateError(shown, errno, "no temporary file in " + folder);
  return file;
}

}  // namespace goldspiral
