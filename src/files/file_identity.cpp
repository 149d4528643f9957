// A file's identity: the inode it is, or the folder and name it will have.
#include "files/file_identity.h"

#include <sys/stat.h>

#include "errors/file_errors.h"

namespace goldspiral {

FileIdentity identityAt(const FilePlace& place) {
  struct stat st {};
  if (fstatat(place.folder.get(), place.name.c_str(), &st, 0) == 0) return {st.st_dev, st.st_ino, {}};
  if (fstat(place.folder.get(), &st) == 0) return {st.st_dev, st.st_ino, place.name};
  return {0, 0, place.name};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    const FileIdentity identity = identityAt(followLinks(path, path));
    if (identity.device == 0 && identity.inode == 0) return std::nullopt;
    return identity;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace goldspiral
