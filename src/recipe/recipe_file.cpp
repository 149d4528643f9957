// Reading the recipe of a file by its name, for both faces.
#include "recipe/recipe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "errors/file_errors.h"
#include "errors/shown_text.h"

namespace goldspiral {

FoundRecipe readRecipeOrAnimationFile(const std::string& path) {
  const std::string shown = oneLine(path);
  // Not waiting for a pipe's writer to open it; it is read as a file once open.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError(shown + " を開けません (cannot open the file)", errno);
  struct Close {
    int fd;
    ~Close() { close(fd); }
  } closing{fd};
  const auto cannotRead = [&](int error) { return FileError(shown + " を読めません (cannot read the file)", error, path); };
  struct stat st {};
  if (fstat(fd, &st) != 0) throw cannotRead(errno);
  if (S_ISDIR(st.st_mode)) throw cannotRead(EISDIR);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  RecipeInput input([&](std::uint8_t* into, std::size_t most) -> std::size_t {
    for (;;) {
      const ssize_t n = ::read(fd, into, most);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw cannotRead(errno);
    }
  });
  try {
    return readRecipeOrAnimation(input);
  } catch (const FileRefused& e) {
    throw RecipeError(shown, e.kind(), e.what());
  } catch (const std::bad_alloc&) {
    // Said in the message itself, which the window shows without the reason beside it.
    throw FileError(shown + " を読めません: メモリが足りません (cannot read the file: out of memory)", 0, path);
  }
}

Recipe readRecipeFile(const std::string& path) { return readRecipeOrAnimationFile(path).recipe; }

}  // namespace goldspiral
