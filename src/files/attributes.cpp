// Owner, group, extended attributes and mode, from the old file to the staged one.
#include "files/attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace goldspiral {
namespace {

// The first flistxattr call only measures the list. The second fills a buffer of that size, and
// the list is split at its NUL terminators. ENOTSUP counts as success with no names, and any other
// failure sets *ok to false.
std::vector<std::string> attributeNames(int fd, bool* ok) {
  std::vector<std::string> names;
  const ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) {
    *ok = errno == ENOTSUP;  // a file system without them: nothing to copy
    return names;
  }
  std::string all(static_cast<std::size_t>(size), '\0');
  const ssize_t got = flistxattr(fd, all.data(), all.size());
  if (got < 0) {
    *ok = false;
    return names;
  }
  // Each name ends in a NUL, so end + 1 starts the next: "user.a\0user.b\0" gives "user.a" and
  // "user.b".
  for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
    const std::size_t end = all.find('\0', at);
    names.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  *ok = true;
  return names;
}

// Each value is measured by one fgetxattr call and then read by a second, and only the bytes
// actually read are set on the target. Any failure stops the copy and returns false.
bool copyExtendedAttributes(int from, int to) {
  bool ok = false;
  const std::vector<std::string> names = attributeNames(from, &ok);
  if (!ok) return false;
  std::vector<char> value;
  for (const std::string& name : names) {
    const ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0 || fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
  }
  // The attributes the target has that the source lacks are removed, so the target ends with the
  // source's set only.
  bool listed = false;
  for (const std::string& name : attributeNames(to, &listed))
    if (std::find(names.begin(), names.end(), name) == names.end() && fremovexattr(to, name.c_str()) != 0) return false;
  return true;
}

}  // namespace

// fchown runs only when the owner or group differ. Because && short-circuits, a failed step skips
// the later ones, and the mode is masked to its permission and special bits.
bool copyAttributes(int from, const struct stat& old, int to) {
  struct stat mine {};
  const bool owned = fstat(to, &mine) == 0 &&
                     (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid ? true : fchown(to, old.st_uid, old.st_gid) == 0);
  return owned && copyExtendedAttributes(from, to) && fchmod(to, old.st_mode & 07777) == 0;
}

}  // namespace goldspiral
