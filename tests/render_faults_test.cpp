// goldspiral-render under faults and hostile input: crafted --from files, standard output that
// takes nothing, too little memory, kills mid-write, a crowd of renderers on one target, and
// links planted by another user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "command_runner.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // AddressSanitizer reserves terabytes: no limit on memory fits it
#else
constexpr bool sanitized = false;
#endif

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A renderer run bounded in time (timeout) and, outside sanitizer builds, in memory (prlimit).
CommandResult renderBounded(const std::vector<std::string>& args, const std::string& memory = "200M") {
  std::vector<std::string> command = {"30"};
  if (!sanitized) command.insert(command.end(), {"/usr/bin/prlimit", "--as=" + std::to_string(std::stoll(memory) << 20)});
  command.push_back(GOLDSPIRAL_RENDER);
  command.insert(command.end(), args.begin(), args.end());
  return runCommand("/usr/bin/timeout", command);
}

// PNG chunks, to take a picture's apart and put crafted ones together.
struct Chunk {
  std::string type, data;
};

std::vector<Chunk> chunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3];
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

std::string bigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunkBytes(const Chunk& c) {
  const std::string typed = c.type + c.data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  return bigEndian(static_cast<std::uint32_t>(c.data.size())) + typed + bigEndian(static_cast<std::uint32_t>(crc));
}

std::string pngOf(const std::vector<Chunk>& chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  for (const Chunk& c : chunks) png += chunkBytes(c);
  return png;
}

std::string deflated(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

std::vector<std::string> stagedNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".gs", 0) == 0) names.push_back(entry.path().string());
  return names;
}

class RenderFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(scratchDir("render_faults"));
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"--x0", "-120", "--count", "37", "--png", (*dir_ / "recipe.png").string(),
                                                           "--svg", (*dir_ / "recipe.svg").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    png_ = new std::string(readAll(*dir_ / "recipe.png"));
    svg_ = new std::string(readAll(*dir_ / "recipe.svg"));
    trace_ = new std::string(runCommand(GOLDSPIRAL_RENDER, {"--x0", "-120", "--count", "37", "--trace"}).out);
  }
  static fs::path path(const std::string& name) { return *dir_ / name; }
  // The picture's chunks with each recipe text chunk passed through `change` (nothing: left out).
  static std::string pngWith(const std::function<std::vector<Chunk>(const std::string& key, const std::string& value)>& change) {
    std::vector<Chunk> chunks;
    for (const Chunk& c : chunksOf(*png_)) {
      if (c.type != "tEXt") {
        chunks.push_back(c);
        continue;
      }
      const std::size_t end = c.data.find('\0');
      for (const Chunk& changed : change(c.data.substr(0, end), c.data.substr(end + 1))) chunks.push_back(changed);
    }
    return pngOf(chunks);
  }
  static inline fs::path* dir_;
  static inline std::string* png_;
  static inline std::string* svg_;
  static inline std::string* trace_;
};

// Crafted --from files: each ends in the expected exit and message, on one line, within the
// time and memory the run is given.
TEST_F(RenderFaults, CraftedFromFilesAreReadOrRefusedSayingWhy) {
  const auto same = [](const std::string& key, const std::string& value) {
    return std::vector<Chunk>{{"tEXt", key + '\0' + value}};
  };
  struct Case {
    std::string name;
    std::string bytes;
    int exitCode;
    std::string message;  // found in standard error; empty: the recipe's own trace on standard output
  };
  const std::string refused = "には goldspiral の図の値がありません (no goldspiral recipe in this file";
  std::vector<Case> cases = {
      {"plain.png", *png_, 0, ""},
      {"itxt.png", pngWith([](const std::string& k, const std::string& v) { return std::vector<Chunk>{{"iTXt", k + '\0' + '\0' + '\0' + "en" + '\0' + '\0' + v}}; }), 0, ""},
      {"itxt-deflated.png", pngWith([](const std::string& k, const std::string& v) { return std::vector<Chunk>{{"iTXt", k + '\0' + '\1' + '\0' + '\0' + '\0' + deflated(v)}}; }), 0, ""},
      {"ztxt.png", pngWith([](const std::string& k, const std::string& v) { return std::vector<Chunk>{{"zTXt", k + '\0' + '\0' + deflated(v)}}; }), 0, ""},
      // Thousands of other text chunks before the recipe are walked past.
      {"many-chunks.png", pngWith([&](const std::string& k, const std::string& v) {
         std::vector<Chunk> chunks(k == "goldspiral:x0" ? 100000 : 0, Chunk{"tEXt", std::string("Comment") + '\0' + "x"});
         chunks.push_back({"tEXt", k + '\0' + v});
         return chunks;
       }), 0, ""},
      {"truncated.png", png_->substr(0, 200), 1, "truncated: the file ends inside"},
      {"bad-crc.png", [&] { std::string b = *png_; b[100] ^= 1; return b; }(), 1, "damaged: the CRC of a tEXt chunk does not match"},
      {"huge-chunk.png", pngWith([&](const std::string& k, const std::string& v) {
         return std::vector<Chunk>{{"tEXt", k + '\0' + v + (k == "goldspiral:command" ? std::string(3 << 20, ' ') : "")}};
       }), 1, "too large: a tEXt chunk of 3145893 bytes (at most 1048576)"},
      {"bomb.png", pngWith([&](const std::string& k, const std::string& v) {
         return std::vector<Chunk>{{"zTXt", k + '\0' + '\0' + deflated(v + (k == "goldspiral:command" ? std::string(20 << 20, ' ') : ""))}};
       }), 1, "too large: more than 1048576 bytes of recipe text"},
      {"maybe.png", pngWith([](const std::string& k, const std::string& v) {
         return std::vector<Chunk>{{"tEXt", k + '\0' + (k == "goldspiral:numbers" ? "maybe\x1b[2J" : v)}};
       }), 1, "numbers is 'maybe\\x1b[2J', not on or off)"},
      {"no-y0.png", pngWith([&](const std::string& k, const std::string& v) {
         return k == "goldspiral:y0" ? std::vector<Chunk>{} : same(k, v);
       }), 1, "the recipe has no y0)"},
      {"no-recipe.png", pngWith([](const std::string&, const std::string&) { return std::vector<Chunk>{}; }), 1,
       refused + ")\n"},
      // A value that would set the terminal's title, clear it and forge a second line.
      {"escape.png", pngWith([&](const std::string& k, const std::string& v) {
         return same(k, k == "goldspiral:x0" ? "\x1b]0;owned\x07\n\x1b[2Jgoldspiral-render: forged" : v);
       }), 1, "--x0: '\\x1b]0;owned\\x07\\n\\x1b[2Jgoldspiral-render: forged' は整数ではありません."},
      {"long.png", pngWith([&](const std::string& k, const std::string& v) {
         return same(k, k == "goldspiral:x0" ? std::string(900000, '7') + "x" : v);
       }), 1, "--x0: '" + std::string(64, '7') + "…' は整数ではありません."},
      {"plain.svg", *svg_, 0, ""},
      {"latin1.svg", [&] {
         std::string s = *svg_;
         s.replace(s.find("UTF-8"), 5, "ISO-8859-1");
         s.replace(s.find("x0=\"-120\""), 9, "x0=\"\xe9\"");
         return s;
       }(), 1, "--x0: 'é' は整数ではありません."},
      {"utf16.svg", [&] {
         std::string s = *svg_;
         s.replace(s.find("UTF-8"), 5, "UTF-16");
         std::string wide = "\xff\xfe";
         for (char c : s) wide += std::string{c, '\0'};
         return wide;
       }(), 0, ""},
      {"koi8.svg", [&] { std::string s = *svg_; s.replace(s.find("UTF-8"), 5, "KOI8-R"); return s; }(), 1, "unknown encoding"},
      {"nested.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">" + [] { std::string g; for (int i = 0; i < 3000000; ++i) g += "<g>"; return g; }(), 1,
       "too deep: elements nested more than 256 levels"},
      {"laughs.svg", [] {
         std::string d = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"laugh\">";
         for (int i = 1; i < 12; ++i) d += "<!ENTITY a" + std::to_string(i) + " \"" + [&] { std::string r; for (int k = 0; k < 10; ++k) r += "&a" + std::to_string(i - 1) + ";"; return r; }() + "\">";
         return d + "]><svg><text>&a11;</text></svg>";
       }(), 1, "too large"},
      {"huge-attribute.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + std::string(40 << 20, 'a') + "\"/>", 1,
       "too large: reading the XML needs more than 16777216 bytes"},
      {"truncated.svg", svg_->substr(0, 300), 1, "not well-formed XML (line 3: unclosed token)"},
      {"empty.png", "", 1, "an empty file)"},
  };
  for (const Case& c : cases) {
    writeAll(path(c.name), c.bytes);
    const CommandResult r = renderBounded({"--from", path(c.name).string(), "--trace"});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.substr(0, 400);
    if (c.message.empty()) {
      EXPECT_EQ(r.out, *trace_) << c.name;
      EXPECT_EQ(r.err, "") << c.name;
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err.substr(0, 400);
      EXPECT_EQ(linesOf(r.err).size(), 1u) << c.name;
      EXPECT_LT(r.err.size(), 1000u) << c.name;
    }
    fs::remove(path(c.name));
  }
}

// Files that are no pictures at all: huge, endless, a folder, a pipe without a writer.
TEST_F(RenderFaults, FromFilesThatAreNoPicturesEndInAMessage) {
  {  // a 2 GB sparse PNG whose one chunk never ends within what is read
    std::ofstream sparse(path("sparse.png"), std::ios::binary);
    sparse << pngOf({chunksOf(*png_)[0]}) << bigEndian(0x7FFFFFF0) << "abCd";
  }
  fs::resize_file(path("sparse.png"), std::uintmax_t{2} << 30);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {path("sparse.png").string(), "too large: no recipe in the first 67108864 bytes"},
      {"/dev/zero", "not well-formed XML"},
      {"/dev/urandom", "no goldspiral recipe in this file"},
      {dir_->string(), "を読めません (cannot read the file) (Is a directory)\n"},
      {path("fifo").string(), "an empty file"},
      {path("missing.png").string(), "を開けません (cannot open the file) (No such file or directory)\n"},
  };
  for (const auto& [file, message] : cases) {
    const CommandResult r = renderBounded({"--from", file, "--trace"});
    EXPECT_EQ(r.exitCode, 1) << file << ": " << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << file << ": " << r.err;
    EXPECT_EQ(linesOf(r.err).size(), 1u) << file;
    EXPECT_TRUE(r.out.empty()) << file;
  }
  fs::remove(path("sparse.png"));
}

// Standard output is a file like any other: full or closed, what is written there fails with
// a message and exit 1.
TEST_F(RenderFaults, StandardOutputThatTakesNothingIsAnError) {
  const std::string render = shellQuote(GOLDSPIRAL_RENDER);
  for (const std::string args : {"--trace", "--help", "--version", "--png -"}) {
    for (const std::string redirect : {">/dev/full", ">&-"}) {
      const CommandResult r = runCommand("/bin/sh", {"-c", "exec " + render + " " + args + " " + redirect});
      EXPECT_EQ(r.exitCode, 1) << args << " " << redirect;
      EXPECT_EQ(r.err, "goldspiral-render: ストリームへの書き込みエラー (standard output: " +
                           std::string(redirect == ">&-" ? "Bad file descriptor" : "No space left on device") + ")\n")
          << args << " " << redirect;
    }
  }
  // A closed standard output is no number for a file to take: the file gets its own.
  const CommandResult r = runCommand("/bin/sh", {"-c", "exec " + render + " -o " + shellQuote(path("closed.bmp").string()) + " >&-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(fs::file_size(path("closed.bmp")), 2560054u);
}

// On a full disk (a sticky tmpfs like /tmp, and a plain one) nothing changes: not the file of
// ours there, not one with a second name, not the other output that would have fitted; the
// message names the file that did not fit.
TEST_F(RenderFaults, AFullDiskChangesNoOutput) {
  for (const char* mode : {"1777", "0755"}) {
    SmallTmpfs disk(path(std::string("full-") + mode), "2m", mode);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const fs::path d = disk.path();
    for (const char* name : {"x.bmp", "linked.bmp", "small.png"}) writeAll(d / name, "precious");
    fs::create_hard_link(d / "linked.bmp", d / "second.bmp");
    for (const char* name : {"x.bmp", "linked.bmp"}) {
      const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"--png", (d / "small.png").string(), "-o", (d / name).string()});
      EXPECT_EQ(r.exitCode, 1) << mode << " " << name;
      EXPECT_EQ(r.err, "goldspiral-render: ストリームへの書き込みエラー (" + (d / name).string() + ": No space left on device)\n")
          << mode << " " << name;
      for (const char* kept : {"x.bmp", "linked.bmp", "second.bmp", "small.png"})
        EXPECT_EQ(readAll(d / kept), "precious") << mode << " " << name << ": " << kept;
      EXPECT_TRUE(stagedNames(d).empty()) << mode << " " << name;
    }
  }
}

// Too little memory is a message and exit 1, never an abort.
TEST_F(RenderFaults, RunningOutOfMemoryIsAMessage) {
  if (sanitized) GTEST_SKIP() << "AddressSanitizer cannot run under a limit on address space";
  int outOfMemory = 0;
  for (int megabytes = 8; megabytes <= 24; megabytes += 2) {
    const CommandResult r = runCommand("/usr/bin/prlimit", {"--as=" + std::to_string(megabytes << 20), GOLDSPIRAL_RENDER, "-o",
                                                            path("memory.bmp").string(), "--svg", path("memory.svg").string()});
    if (r.exitCode == 127) continue;  // too little for the program to be loaded at all
    if (r.exitCode == 0) break;
    EXPECT_EQ(r.exitCode, 1) << megabytes << " MB: " << r.err;
    // fontconfig says for itself where it could not get the memory to read a configuration
    // (the program's own rules among them); the program's own word is one line.
    std::vector<std::string> lines = linesOf(r.err);
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Fontconfig error: ", 0) == 0; });
    EXPECT_EQ(lines, std::vector<std::string>{"goldspiral-render: メモリが足りません (out of memory)"}) << megabytes << " MB";
    EXPECT_FALSE(fs::exists(path("memory.bmp")));
    ++outOfMemory;
  }
  EXPECT_GT(outOfMemory, 0) << "no limit between 8 and 24 MB ran out of memory";
}

// Killed at a random point while strace slows its calls, the renderer leaves the old file or
// the whole new one. SIGTERM leaves no staged file, and waits for an in-place write to end;
// kill -9 may cut an in-place write (the man page says so), never a renamed one.
TEST_F(RenderFaults, AKillMidWriteLeavesTheOldFileOrTheNewOne) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "needs strace";
  const fs::path dir = path("kills");
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms(01777));
  const std::string fresh = readAll(path("recipe.png"));
  std::mt19937 random(1234);
  int ended = 0;
  for (int round = 0; round < 12; ++round) {
    const bool term = round % 2 == 0, linked = round % 4 >= 2;
    const fs::path target = dir / "picture.png";
    writeAll(target, std::string(2560054, 'o'));  // an old picture, longer than the new one
    if (linked) fs::create_hard_link(target, dir / "other-name.png");
    const fs::path pidFile = dir / "pid";
    fs::remove(pidFile);
    const pid_t tracer = fork();
    if (tracer == 0) {
      const std::string script = "echo $$ > '" + pidFile.string() + "'; exec " + shellQuote(GOLDSPIRAL_RENDER) +
                                 " --x0 -120 --count 37 --png '" + target.string() + "'";
      execl("/usr/bin/strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=write,writev,fsync,fallocate,ftruncate",
            "-e", "inject=write,writev,fsync,fallocate,ftruncate:delay_exit=20000", "/bin/sh", "-c", script.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    pid_t renderer = 0;
    for (int wait = 0; wait < 500 && renderer == 0; ++wait) {
      std::ifstream(pidFile) >> renderer;
      if (renderer == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(renderer, 0) << "the renderer did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(random)));
    kill(renderer, term ? SIGTERM : SIGKILL);
    int status = 0;
    waitpid(tracer, &status, 0);
    const std::string after = readAll(target);
    const bool whole = after == fresh || after == std::string(2560054, 'o');
    if (term || !linked) {
      EXPECT_TRUE(whole) << "round " << round << ": " << after.size() << " bytes";
    }
    if (term) {
      EXPECT_TRUE(stagedNames(dir).empty()) << "round " << round;
    }
    for (const std::string& staged : stagedNames(dir)) {  // kill -9 between naming and renaming
      EXPECT_EQ(readAll(staged), fresh) << staged;
      fs::remove(staged);
    }
    ended += after == fresh ? 0 : 1;
    fs::remove(dir / "other-name.png");
  }
  EXPECT_GT(ended, 0) << "no kill landed before the end of a run";
}

// Renderers writing one target at once: afterwards it is exactly one of their pictures, by the
// rename route and in place (a target with a second name).
TEST_F(RenderFaults, ACrowdOfRenderersOnOneTargetLeavesOneWholePicture) {
  const fs::path dir = path("crowd");
  fs::create_directories(dir);
  std::map<std::string, int> pictures;
  for (int count = 1; count <= 6; ++count) {
    const fs::path own = dir / ("own" + std::to_string(count) + ".png");
    ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--count", std::to_string(count * 40), "--png", own.string()}).exitCode, 0);
    pictures[readAll(own)] = count;
  }
  for (bool linked : {false, true}) {
    const fs::path target = dir / "shared.png";
    writeAll(target, "old");
    if (linked) fs::create_hard_link(target, dir / "second.png");
    for (int round = 0; round < 3; ++round) {
      std::vector<pid_t> crowd;
      for (int count = 1; count <= 6; ++count) {
        const pid_t pid = fork();
        if (pid == 0) {
          const std::string n = std::to_string(count * 40);
          execl(GOLDSPIRAL_RENDER, GOLDSPIRAL_RENDER, "--count", n.c_str(), "--png", target.c_str(), static_cast<char*>(nullptr));
          _exit(127);
        }
        crowd.push_back(pid);
      }
      for (pid_t pid : crowd) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
      EXPECT_EQ(pictures.count(readAll(target)), 1u) << (linked ? "in place" : "renamed") << ", round " << round;
      if (linked) {
        EXPECT_EQ(readAll(dir / "second.png"), readAll(target));
      }
      EXPECT_TRUE(stagedNames(dir).empty());
    }
    fs::remove(dir / "second.png");
  }
}

// As a user who may not give the new file the old one's group, the file is written in place:
// its group, mode and inode stay, where a rename would have given it the user's own group.
TEST_F(RenderFaults, AFileWhoseGroupWeCannotGiveIsWrittenInPlace) {
  if (getuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  const fs::path dir = path("regroup");
  fs::create_directories(dir);
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  writeAll(dir / "shared.bmp", "old");
  ASSERT_EQ(chown((dir / "shared.bmp").c_str(), 65534, 0), 0);  // nobody's, in root's group
  ASSERT_EQ(chmod((dir / "shared.bmp").c_str(), 0664), 0);
  struct stat before {};
  stat((dir / "shared.bmp").c_str(), &before);
  const CommandResult r = runCommand("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", GOLDSPIRAL_RENDER,
                                                          "-o", (dir / "shared.bmp").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  struct stat after {};
  stat((dir / "shared.bmp").c_str(), &after);
  EXPECT_EQ(after.st_size, 2560054);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_gid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_TRUE(stagedNames(dir).empty());
}

// A link that another user planted in a sticky world-writable folder is not followed by root;
// one root or the folder's owner made is.
TEST_F(RenderFaults, LinksPlantedByAnotherUserAreNotFollowed) {
  if (getuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root to plant links as nobody";
  const fs::path dir = path("planted");
  fs::create_directories(dir / "shared");
  fs::create_directories(dir / "root-only");
  fs::permissions(dir, fs::perms(0755));
  fs::permissions(dir / "shared", fs::perms(01777));
  fs::permissions(dir / "root-only", fs::perms(0700));
  writeAll(dir / "root-only" / "existing", "root's");
  const auto plant = [&](const std::string& target, const std::string& name) {
    return runCommand("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/ln", "-s", target,
                                           (dir / "shared" / name).string()});
  };
  ASSERT_EQ(plant((dir / "root-only" / "existing").string(), "onto-existing.bmp").exitCode, 0);
  ASSERT_EQ(plant((dir / "root-only" / "created").string(), "onto-new.bmp").exitCode, 0);
  for (const std::string name : {"onto-existing.bmp", "onto-new.bmp"}) {
    const fs::path link = dir / "shared" / name;
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"-o", link.string()});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err, "goldspiral-render: ファイル " + link.string() +
                         " を作成できません (a link in a sticky world-writable folder that is neither ours nor the "
                         "folder owner's: not followed)\n");
  }
  EXPECT_EQ(readAll(dir / "root-only" / "existing"), "root's");
  EXPECT_FALSE(fs::exists(dir / "root-only" / "created"));
  fs::create_symlink(dir / "root-only" / "existing", dir / "shared" / "roots.bmp");
  EXPECT_EQ(runCommand(GOLDSPIRAL_RENDER, {"-o", (dir / "shared" / "roots.bmp").string()}).exitCode, 0);
  EXPECT_EQ(fs::file_size(dir / "root-only" / "existing"), 2560054u);
}

}  // namespace
}  // namespace goldspiral::testing
