// The walk through a name: each component looked up in the folder reached so far, and each link
// checked where it stands before its text takes its place.
#include "files/links.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "errors/file_errors.h"

namespace goldspiral {
namespace {

bool stickyAndWorldWritable(const struct stat& dir) { return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0; }

// The components of a name; one that ends in a slash ends in ".", so that it must be a folder.
std::deque<std::string> componentsOf(const std::string& path) {
  std::deque<std::string> parts;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (!path.empty() && path.back() == '/') parts.push_back(".");
  return parts;
}

FileDescriptor openFolder(int at, const std::string& name, int follow) {
  return FileDescriptor(openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow));
}

}  // namespace

FilePlace followLinks(const std::string& path, const std::string& shown) {
  std::deque<std::string> left = componentsOf(path);
  FileDescriptor folder = openFolder(AT_FDCWD, path.starts_with('/') ? "/" : ".", 0);
  if (!folder.valid() || left.empty()) throw FileCreateError(shown, folder.valid() ? ENOENT : errno);
  for (int hops = 0;;) {
    std::string name = std::move(left.front());
    left.pop_front();
    const bool last = left.empty();
    if (name == "." && !last) continue;
    struct stat link {};
    const bool found = fstatat(folder.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found || !S_ISLNK(link.st_mode)) {
      if (last) return {std::move(folder), std::move(name)};
      if (!found) throw FileCreateError(shown, errno);
      folder = openFolder(folder.get(), name, O_NOFOLLOW);
      if (!folder.valid()) throw FileCreateError(shown, errno);
      continue;
    }
    if (hops++ == 40) throw FileCreateError(shown, ELOOP);
    struct stat dir {};
    if (fstat(folder.get(), &dir) == 0 && stickyAndWorldWritable(dir) && link.st_uid != geteuid() && link.st_uid != dir.st_uid)
      throw FileCreateError(shown, EACCES,
                            "a link in a sticky world-writable folder that is neither ours nor the folder owner's: "
                            "not followed");
    std::string text(PATH_MAX, '\0');
    const ssize_t n = readlinkat(folder.get(), name.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size())
      throw FileCreateError(shown, n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
    text.resize(static_cast<std::size_t>(n));
    // The links of /proc (such as /dev/stdout's) name things that are no paths: the link itself
    // then opens what it names.
    struct stat named {};
    if (fstatat(folder.get(), text.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 && fstatat(folder.get(), name.c_str(), &named, 0) == 0) {
      if (last) return {std::move(folder), std::move(name), true};
      folder = openFolder(folder.get(), name, 0);
      if (!folder.valid()) throw FileCreateError(shown, errno);
      continue;
    }
    if (text.starts_with('/')) {
      folder = openFolder(AT_FDCWD, "/", 0);
      if (!folder.valid()) throw FileCreateError(shown, errno);
    }
    const std::deque<std::string> followed = componentsOf(text);
    left.insert(left.begin(), followed.begin(), followed.end());
  }
}

}  // namespace goldspiral
