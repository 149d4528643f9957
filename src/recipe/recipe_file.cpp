// Reading the recipe of a file by its name, for both faces.
#include "recipe/recipe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "errors/file_errors.h"
#include "errors/shown_text.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {

namespace {

// What read makes of the file's bytes; a refusal is thrown as refusedAs makes it of the shown name.
template <typename Read, typename RefusedAs>
auto readFile(const std::string& path, Read read, RefusedAs refusedAs) {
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
    return read(input);
  } catch (const FileRefused& e) {
    throw refusedAs(shown, e);
  } catch (const std::bad_alloc&) {
    // Said in the message itself, which the window shows without the reason beside it.
    throw FileError(shown + " を読めません: メモリが足りません (cannot read the file: out of memory)", 0, path);
  }
}

}  // namespace

FoundRecipe readRecipeOrAnimationFile(const std::string& path) {
  return readFile(
      path, [](RecipeInput& input) { return readRecipeOrAnimation(input); },
      [](const std::string& shown, const FileRefused& e) { return RecipeError(shown, e.kind(), e.what()); });
}

Recipe readRecipeFile(const std::string& path) { return readRecipeOrAnimationFile(path).recipe; }

SheetRecipes readSheetFile(const std::string& path) {
  return readFile(
      path, [](RecipeInput& input) { return readSheet(input); },
      [](const std::string& shown, const FileRefused& e) { return SheetError(shown, e.kind(), e.what()); });
}

}  // namespace goldspiral
