// Replays a fuzz target's committed corpus, every input once in name order, under a memory limit:
//   <target>_replay CORPUS_FOLDER LIMIT_MB
// An input fails when the target aborts on it, when any one allocation asks for more than the
// limit, or when the process's peak resident memory passes it. (libFuzzer's own runs check the
// same with -malloc_limit_mb and -rss_limit_mb; this runs in the ordinary build and the
// sanitizers' build, without clang.)
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::size_t limitBytes = 0;
const std::string* current = nullptr;

[[noreturn, maybe_unused]] void tooLarge(std::size_t size) {  // not used where the sanitizer keeps the limit
  std::fprintf(stderr, "%s: an allocation of %zu bytes passes the limit of %zu MB\n", current ? current->c_str() : "start",
               size, limitBytes >> 20);
  std::_Exit(1);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator refuses a request above the limit, and reports it as an error.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=" GOLDSPIRAL_REPLAY_LIMIT_MB; }
#else
// Every allocation of the process goes through here, libpng's and zlib's included.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void* malloc(std::size_t size) {
  if (limitBytes != 0 && size > limitBytes) tooLarge(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  if (limitBytes != 0 && size != 0 && count > limitBytes / size) tooLarge(count * size);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  if (limitBytes != 0 && size > limitBytes) tooLarge(size);
  return __libc_realloc(p, size);
}
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER LIMIT_MB\n", argv[0]);
    return 2;
  }
  const std::size_t limit = std::stoul(argv[2]) << 20;
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no inputs\n", argv[1]);
    return 1;
  }
  limitBytes = limit;
  for (const auto& path : inputs) {
    const std::string name = path.string();
    current = &name;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (static_cast<std::size_t>(usage.ru_maxrss) * 1024 > limit) {
      std::fprintf(stderr, "%s: peak resident memory %ld kB passes the limit of %zu MB\n", name.c_str(), usage.ru_maxrss,
                   limit >> 20);
      return 1;
    }
  }
  current = nullptr;
  std::printf("replayed %zu inputs of %s within %zu MB\n", inputs.size(), argv[1], limit >> 20);
  return 0;
}
