// goldspiral-render under faults and hostile input: crafted --from files, standard output that
// takes nothing, too little memory, kills mid-write, a crowd of renderers on one target, and
// links planted by another user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>

#include "command_runner.h"
#include "container_bytes.h"
#include "requirement.h"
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
  const std::string refused = "には goldspiral の図の値がありません (no goldspiral recipe in this PNG picture";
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
      {"/dev/zero", "(no goldspiral recipe in this file: it is none of the kinds goldspiral writes"},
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

// A file of `size` bytes, mostly holes: `pieces` written at their offsets, the rest never stored.
void writeSparse(const fs::path& path, std::uintmax_t size, const std::vector<std::pair<std::uintmax_t, std::string>>& pieces) {
  {
    std::ofstream out(path, std::ios::binary);
    for (const auto& [at, bytes] : pieces) {
      out.seekp(static_cast<std::streamoff>(at));
      out << bytes;
    }
  }
  fs::resize_file(path, size);
}

// A DASH manifest dressed as an MP4 (its bytes 4 to 7 read "ftyp"), whose one segment is `target`.
std::string dashManifest(const std::string& target) {
  return "<!--ftypjp2 -->\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" mediaPresentationDuration=\"PT1S\" "
         "minBufferTime=\"PT1S\" profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period><AdaptationSet "
         "mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\" codecs=\"avc1.64001f\"><BaseURL>" +
         target + "</BaseURL><SegmentBase/></Representation></AdaptationSet></Period></MPD>\n";
}

// Files from strangers as a hostile sender makes them, through --from and --animate-to alike:
// each ends in its exit and message, on one line that holds none of the file's raw bytes,
// within the time and the memory the run is given (a few MB above what the program needs to
// start), and no other file is opened for it: the FIFOs a manifest names would hang a reader
// that opened them.
TEST_F(RenderFaults, HostileFilesAreRefusedWithinTheirBounds) {
  const fs::path dir = path("hostile");
  fs::create_directories(dir);
  const auto make = [&](const std::string& name, std::vector<std::string> args) {
    args.insert(args.end(), {"--x0", "-120", "--count", "37"});
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, args);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    return readAll(dir / name);
  };
  const std::vector<std::string> small = {"--animate", "count", "--frames", "2", "--size", "16", "--video"};
  const auto video = [&](const std::string& name) {
    std::vector<std::string> args = small;
    args.push_back((dir / name).string());
    return make(name, args);
  };
  const std::string webm = video("real.webm"), mp4 = video("real.mp4"), gif = video("real.gif");
  const std::string bmp = make("real.bmp", {"-o", (dir / "real.bmp").string()});
  const std::string dxf = make("real.dxf", {"--dxf", (dir / "real.dxf").string()});
  ASSERT_FALSE(webm.empty() || mp4.empty() || gif.empty() || bmp.empty() || dxf.empty());
  for (const char* fifo : {"fifo.mp4", "other.mp4"}) ASSERT_EQ(mkfifo((dir / fifo).c_str(), 0600), 0);

  // The GIF without its comment, which follows the screen's colour table.
  const std::size_t comment = 13 + (std::size_t{3} << ((static_cast<unsigned char>(gif[10]) & 7) + 1));
  ASSERT_EQ(gif.substr(comment, 2), "\x21\xFE");
  std::size_t after = comment + 2;
  while (gif[after] != 0) after += 1 + static_cast<unsigned char>(gif[after]);
  const std::string gifWithoutComment = gif.substr(0, comment) + gif.substr(after + 1);
  std::string utf16Dxf = "\xFF\xFE";
  for (char c : dxf.substr(0, 4000)) utf16Dxf += std::string{c, '\0'};
  const std::string unclosed = "%PDF-1.4\n" + [] {
    std::string s;
    while (s.size() < (1 << 20)) s += "/Keywords (";
    return s;
  }();
  std::string tinyBoxes = mp4Ftyp;
  for (int i = 0; i < (1 << 20) + 2; ++i) tinyBoxes += box("free", "");
  const std::string escape = "\x1b]0;owned\x07\x1b[2J";
  // The real video's text with a value that would retitle the terminal and clear it.
  const std::size_t heading = webm.find("goldspiral animation\n");
  ASSERT_NE(heading, std::string::npos);
  std::string escapedText = webm.substr(heading, webm.find("hold=0\n", heading) + 7 - heading);
  escapedText.replace(escapedText.find("x0=-120"), 7, "x0=" + escape);
  // Six attachments of 255 MiB, held as holes.
  {
    constexpr std::uint64_t attachment = std::uint64_t{255} << 20;
    const std::string dataHeader = ebmlHeaderOf(0x465C, attachment);
    const std::string fileHeader = ebmlHeaderOf(0x61A7, dataHeader.size() + attachment) + dataHeader;
    const std::uint64_t attachments = 6 * (fileHeader.size() + attachment);
    std::string start = ebmlHeader() + ebmlHeaderOf(0x18538067, attachments + 12) + ebmlHeaderOf(0x1941A469, attachments);
    std::vector<std::pair<std::uintmax_t, std::string>> pieces = {{0, start}};
    for (std::uint64_t i = 0, at = start.size(); i < 6; ++i, at += fileHeader.size() + attachment) pieces.push_back({at, fileHeader});
    writeSparse(dir / "attachments.webm", start.size() + attachments, pieces);
  }
  writeSparse(dir / "sparse.mp4", std::uintmax_t{2} << 30, {{0, mp4Ftyp + bigEndian32(1) + "mdat" + bigEndian64((std::uint64_t{2} << 30) - 32)}});

  struct Case {
    std::string name;
    std::string bytes;  // empty: the file is there already
    int exitCode;
    std::string message;    // in standard error, through --from
    std::string toMessage;  // through --animate-to, where it differs
  };
  const std::string refused = "には goldspiral の図の値がありません (no goldspiral recipe in this ";
  const std::string dressed = refused + "file: its bytes 4 to 7 read ftyp as an MP4's do";
  const std::string tooLarge = "too large: no recipe in the first 67108864 bytes)";
  const std::vector<Case> cases = {
      {"dash-other.mp4", dashManifest("other.mp4"), 1, dressed, ""},
      {"dash-self.mp4", dashManifest("dash-self.mp4"), 1, dressed, ""},
      {"dash-fifo.mp4", dashManifest((dir / "fifo.mp4").string()), 1, dressed, ""},
      {"unclosed.pdf", unclosed, 1, refused + "PDF)", ""},
      {"attachments.webm", "", 1, refused + "WebM video: " + tooLarge, ""},
      {"sparse.mp4", "", 1, refused + "MP4 video: " + tooLarge, ""},
      {"tiny-boxes.mp4", tinyBoxes, 1, refused + "MP4 video: too many boxes", ""},
      {"escape.webm", webmWithText(escapedText), 1, "--x0: '\\x1b]0;owned\\x07\\x1b[2J' は整数ではありません.",
       "the target's x0 '\\x1b]0;owned\\x07\\x1b[2J' は整数ではありません (not an integer)"},
      {"escape-type.webm", ebmlHeader(escape), 1, refused + "Matroska file: its document type is '\\x1b]0;owned\\x07\\x1b[2J'", ""},
      {"cut.webm", webm.substr(0, webm.size() / 3), 1, refused + "WebM video: truncated: the file ends inside", ""},
      {"cut.mp4", mp4.substr(0, mp4.find("udta") + 40), 1, refused + "MP4 video: truncated: the file ends inside", ""},
      {"bare.gif", gifWithoutComment, 1, refused + "GIF: it has no comment with goldspiral's animation", ""},
      {"real.bmp", "", 1, refused + "BMP picture: goldspiral writes none into a BMP", ""},
      {"binary.dxf", "AutoCAD Binary DXF\r\n\x1a\x00"s + std::string(200, '\x01'), 1, refused + "binary DXF", ""},
      {"utf16.dxf", utf16Dxf, 1, refused + "DXF in UTF-16", ""},
      {"long.png", pngWith([&](const std::string& k, const std::string& v) {
         return std::vector<Chunk>{{"tEXt", k + '\0' + (k == "goldspiral:x0" ? std::string(500000, '7') + "x" : v)}};
       }), 1, "--x0: '" + std::string(64, '7') + "…' は整数ではありません.", "the target's x0 '" + std::string(64, '7') + "…' は整数ではありません"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) writeAll(dir / c.name, c.bytes);
    const std::string file = (dir / c.name).string();
    for (const bool tween : {false, true}) {
      const std::string output = (dir / "out.gif").string();
      const CommandResult r = tween ? renderBounded({"--animate-to", file, "--size", "16", "--video", output}, "48M")
                                    : renderBounded({"--from", file, "--trace"}, "48M");
      const std::string route = c.name + (tween ? " through --animate-to" : " through --from");
      EXPECT_EQ(r.exitCode, c.exitCode) << route << ": " << r.err.substr(0, 400);
      const std::string& message = tween && !c.toMessage.empty() ? c.toMessage : c.message;
      EXPECT_NE(r.err.find(message), std::string::npos) << route << ": " << r.err.substr(0, 400);
      EXPECT_EQ(linesOf(r.err).size(), 1u) << route;
      EXPECT_LT(r.err.size(), 1000u) << route;
      EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << route;
      EXPECT_TRUE(r.out.empty()) << route;
      EXPECT_FALSE(fs::exists(output)) << route;
    }
  }
  fs::remove_all(dir);
}

// A --from name is a path, never a URL: with a folder "http:" beside it, the name of a video on
// a local server reads the local file, and the server (which records every connection) is never
// asked.
TEST_F(RenderFaults, AFromNameIsAPathNeverAUrl) {
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  std::atomic<int> requests = 0;
  std::atomic<bool> done = false;
  std::thread listener([&] {
    while (!done) {
      pollfd waiting{server, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++requests;
      close(client);
    }
  });

  const fs::path dir = path("url");
  const fs::path folder = dir / "http:" / ("127.0.0.1:" + port);
  fs::create_directories(folder);
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--x0", "-120", "--count", "37", "--animate", "count", "--frames", "2", "--size", "16",
                                          "--video", (folder / "x.webm").string()})
                .exitCode,
            0);
  const std::string url = "http://127.0.0.1:" + port + "/x.webm";
  const std::string render = "cd " + shellQuote(dir.string()) + " && exec " + shellQuote(GOLDSPIRAL_RENDER) + " ";
  const CommandResult from = runCommand("/usr/bin/timeout", {"30", "/bin/sh", "-c", render + "--from " + shellQuote(url) + " --trace"});
  EXPECT_EQ(from.exitCode, 0) << from.err;
  EXPECT_EQ(from.out, *trace_);
  const CommandResult to = runCommand("/usr/bin/timeout", {"30", "/bin/sh", "-c", render + "--animate-to " + shellQuote(url) +
                                                                     " --frames 2 --size 16 --video tween.gif"});
  EXPECT_EQ(to.exitCode, 0) << to.err;
  // A name that is only a URL, with no such folder here: a file that cannot be opened.
  const CommandResult missing = runCommand("/usr/bin/timeout", {"30", GOLDSPIRAL_RENDER, "--from", url, "--trace"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find(url + " を開けません (cannot open the file) (No such file or directory)"), std::string::npos) << missing.err;
  done = true;
  listener.join();
  close(server);
  EXPECT_EQ(requests, 0);
}

// A video's animation is read by goldspiral's own walk of the file: a renderer with no FFmpeg
// module beside it (which then writes no video) reads every kind back.
TEST_F(RenderFaults, VideosAreReadWithoutFfmpeg) {
  const fs::path dir = path("no-module");
  fs::create_directories(dir / "bin");
  const fs::path lone = dir / "bin" / "goldspiral-render";
  fs::copy_file(GOLDSPIRAL_RENDER, lone);
  const CommandResult none = runCommand(lone.string(), {"--animate", "count", "--size", "16", "--video", (dir / "x.gif").string()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("FFmpeg's module cannot be loaded"), std::string::npos) << none.err;
  for (const char* name : {"v.webm", "v.mp4", "v.gif", "v.png"}) {
    const fs::path video = dir / name;
    ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--x0", "-120", "--count", "37", "--animate", "count", "--frames", "2", "--size", "16",
                                            "--video", video.string()})
                  .exitCode,
              0);
    const CommandResult r = runCommand(lone.string(), {"--from", video.string(), "--trace"});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, *trace_) << name;
  }
  fs::remove_all(dir);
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
    GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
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

// A video that does not fit is refused the same way, naming the file it was to be: the encoder
// writes beside the target, and nothing of it stays.
TEST_F(RenderFaults, AFullDiskNamesTheVideo) {
  SmallTmpfs disk(path("full-video"), "256k", "1777");
  GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
  writeAll(disk.path() / "filler", std::string(240 << 10, 'x'));  // a few kB left
  for (const char* name : {"v.webm", "v.mp4", "v.png", "v.gif"}) {
    const fs::path target = disk.path() / name;
    const CommandResult r =
        runCommand(GOLDSPIRAL_RENDER, {"--size", "1600", "--animate", "count", "--frames", "12", "--video", target.string()});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err, "goldspiral-render: ストリームへの書き込みエラー (" + target.string() + ": No space left on device)\n") << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), fs::directory_iterator()), 1) << name;
  }
}

// Too little memory is a message and exit 1, never an abort.
TEST_F(RenderFaults, RunningOutOfMemoryIsAMessage) {
  if (sanitized) GOLDSPIRAL_NOT_IN_THIS_BUILD("AddressSanitizer cannot run under a limit on address space");
  int outOfMemory = 0;
  // Every limit either runs out of memory, saying so, or draws the whole picture: never a crash,
  // and never a picture whose numbers went missing because fontconfig could not find the face.
  bool drawn = false;
  for (int megabytes = 8; megabytes <= 64 && !drawn; megabytes += 2) {
    const CommandResult r = runCommand("/usr/bin/prlimit", {"--as=" + std::to_string(megabytes << 20), GOLDSPIRAL_RENDER, "-o",
                                                            path("memory.bmp").string(), "--svg", path("memory.svg").string()});
    if (r.exitCode == 127) continue;  // too little for the program to be loaded at all
    if (r.exitCode == 0) {
      EXPECT_EQ(r.err, "") << megabytes << " MB";
      drawn = true;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << megabytes << " MB: " << r.err;
    // fontconfig says for itself where it could not get the memory to read a configuration
    // (the program's own rules among them); the program's own word is one line.
    std::vector<std::string> lines = linesOf(r.err);
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Fontconfig error: ", 0) == 0; });
    EXPECT_EQ(lines, std::vector<std::string>{"goldspiral-render: メモリが足りません (out of memory)"}) << megabytes << " MB";
    EXPECT_FALSE(fs::exists(path("memory.bmp")));
    ++outOfMemory;
  }
  EXPECT_GT(outOfMemory, 0) << "no limit from 8 MB on ran out of memory";
  EXPECT_TRUE(drawn) << "no limit up to 64 MB drew the picture";
}

// An encoder without the memory for a large frame says so as the program does, whichever
// call of the encoder's found it out (libvpx's open, a frame libx264 took).
TEST_F(RenderFaults, AnEncoderOutOfMemoryIsOutOfMemory) {
  if (sanitized) GOLDSPIRAL_NOT_IN_THIS_BUILD("AddressSanitizer cannot run under a limit on address space");
  for (const char* name : {"big.webm", "big.mp4", "big.png"}) {
    const CommandResult r = runCommand("/usr/bin/prlimit", {"--as=" + std::to_string(500 << 20), GOLDSPIRAL_RENDER, "--size", "4096",
                                                            "--animate", "count", "--frames", "3", "--video", path(name).string()});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err, "goldspiral-render: メモリが足りません (out of memory)\n") << name;
    EXPECT_FALSE(fs::exists(path(name))) << name;
  }
}

// Too little memory while a recipe is read is called so, naming the file: never "no recipe". The
// run stops at a field that does not read, before anything is drawn, once the file is read.
TEST_F(RenderFaults, RunningOutOfMemoryWhileReadingNamesTheFile) {
  if (sanitized) GOLDSPIRAL_NOT_IN_THIS_BUILD("AddressSanitizer cannot run under a limit on address space");
  const fs::path file = path("heavy.png");
  writeAll(file, pngWith([](const std::string& k, const std::string& v) {
    return std::vector<Chunk>{{"tEXt", k + '\0' + (k == "goldspiral:command" ? std::string(1000000, ' ') : v)}};
  }));
  const std::string named = "goldspiral-render: " + file.string() + " を読めません: メモリが足りません (cannot read the file: out of memory)\n";
  int outOfMemory = 0;
  bool read = false;
  for (std::int64_t limit = 8 << 20; limit <= 48 << 20 && !read; limit += 128 << 10) {
    const CommandResult r = runCommand("/usr/bin/prlimit", {"--as=" + std::to_string(limit), GOLDSPIRAL_RENDER, "--from",
                                                            file.string(), "--x0", "7O", "--trace"});
    if (r.exitCode == 127) continue;  // too little for the program to be loaded at all
    EXPECT_EQ(r.exitCode, 1) << limit << ": " << r.err;
    read = r.err.find("--x0: '7O' は整数ではありません") != std::string::npos;
    if (read) break;
    EXPECT_TRUE(r.err == named || r.err == "goldspiral-render: メモリが足りません (out of memory)\n") << limit << ": " << r.err;
    outOfMemory += r.err == named ? 1 : 0;
  }
  EXPECT_TRUE(read) << "no limit up to 48 MB read the file";
  EXPECT_GT(outOfMemory, 0) << "no limit ran out of memory while the file was read";
  fs::remove(file);
}

// Killed at a random point while strace slows its calls, the renderer leaves the old file or
// the whole new one. SIGTERM leaves no staged file, and waits for an in-place write to end;
// kill -9 may cut an in-place write (the man page says so), never a renamed one.
TEST_F(RenderFaults, AKillMidWriteLeavesTheOldFileOrTheNewOne) {
  GOLDSPIRAL_NEED(fs::exists("/usr/bin/strace"), "strace");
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

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes a process has written so far, by every write call.
long long writtenBy(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    long long value = 0;
    io >> value;
    if (key == "wchar:") return value;
  }
  return 0;
}

// Killed while it makes a video, by SIGKILL or a signal it may catch, the renderer leaves the old
// file as it was and nothing of the video anywhere it could be: not in $TMPDIR (a fresh folder),
// not beside the target, not in the folder it ran in; by the rename route and in place (a target
// of two names), for every kind of video.
TEST_F(RenderFaults, AKilledVideoLeavesNothingBehind) {
  struct Case {
    int signal;
    std::string video;
    bool linked;
  };
  const Case cases[] = {
      {SIGKILL, "v.mp4", false}, {SIGTERM, "v.webm", false}, {SIGINT, "v.gif", false}, {SIGHUP, "v.png", false},
      {SIGKILL, "v.webm", true}, {SIGTERM, "v.mp4", true},   {SIGINT, "v.png", true},  {SIGHUP, "v.gif", true},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string name = strsignal(c.signal) + std::string(" ") + c.video + (c.linked ? " in place" : " renamed");
    const fs::path top = path("killed-video-" + std::to_string(round++));
    const fs::path tmp = top / "tmp", out = top / "out", cwd = top / "cwd";
    for (const fs::path& dir : {tmp, out, cwd}) fs::create_directories(dir);
    const fs::path target = out / c.video;
    writeAll(target, "an old video");
    std::vector<std::string> kept{c.video};
    if (c.linked) {
      fs::create_hard_link(target, out / "second-name");
      kept.push_back("second-name");
      std::sort(kept.begin(), kept.end());
    }
    const pid_t renderer = fork();
    if (renderer == 0) {
      if (chdir(cwd.c_str()) != 0 || setenv("TMPDIR", tmp.c_str(), 1) != 0) _exit(126);
      // A growth's GIF holds only each frame's new circle (45 kB for these 2000 frames), written
      // at its end: the GIF is of a sweep, whose every frame changes, so that it is written as
      // it goes.
      const bool gif = fs::path(c.video).extension() == ".gif";
      execl(GOLDSPIRAL_RENDER, GOLDSPIRAL_RENDER, "--animate", gif ? "ratio=96500..99000" : "count", "--frames", "2000",
            "--count", "2000", "--size", "600", "--video", target.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Mid-write: once the encoder has written a good part of the video (a minute at most, for a
    // sanitized build on a busy machine).
    bool writing = false;
    for (int wait = 0; wait < 30000 && !writing; ++wait) {
      writing = writtenBy(renderer) > (16 << 10);
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(renderer, c.signal);
    int status = 0;
    waitpid(renderer, &status, 0);
    EXPECT_TRUE(writing) << name << ": the video was not being written";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << name << ": ended otherwise, " << status;
    EXPECT_EQ(readAll(target), "an old video") << name;
    EXPECT_EQ(namesIn(tmp), std::vector<std::string>{}) << name;
    EXPECT_EQ(namesIn(cwd), std::vector<std::string>{}) << name;
    EXPECT_EQ(namesIn(out), kept) << name;
    fs::remove_all(top);
  }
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
  GOLDSPIRAL_NEED(getuid() == 0 && fs::exists("/usr/bin/setpriv"), "root and setpriv, to switch to an unprivileged user");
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

// A link that another user planted in a sticky world-writable folder is not followed by root,
// whether it names the file or a folder on the way; one root or the folder's owner made is.
TEST_F(RenderFaults, LinksPlantedByAnotherUserAreNotFollowed) {
  GOLDSPIRAL_NEED(getuid() == 0 && fs::exists("/usr/bin/setpriv"), "root and setpriv, to plant links as nobody");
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
  ASSERT_EQ(plant((dir / "root-only").string(), "onto-folder").exitCode, 0);  // a folder link, on the way
  for (const std::string name : {"onto-existing.bmp", "onto-new.bmp", "onto-folder/created.bmp"}) {
    const fs::path link = dir / "shared" / name;
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"-o", link.string()});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err, "goldspiral-render: ファイル " + link.string() +
                         " を作成できません (a link in a sticky world-writable folder that is neither ours nor the "
                         "folder owner's: not followed)\n");
  }
  EXPECT_EQ(readAll(dir / "root-only" / "existing"), "root's");
  EXPECT_FALSE(fs::exists(dir / "root-only" / "created"));
  EXPECT_FALSE(fs::exists(dir / "root-only" / "created.bmp"));
  fs::create_symlink(dir / "root-only" / "existing", dir / "shared" / "roots.bmp");
  EXPECT_EQ(runCommand(GOLDSPIRAL_RENDER, {"-o", (dir / "shared" / "roots.bmp").string()}).exitCode, 0);
  EXPECT_EQ(fs::file_size(dir / "root-only" / "existing"), 2560054u);
}

}  // namespace
}  // namespace goldspiral::testing
