// Containers put together byte by byte, as goldspiral's muxers write them and as a hostile
// sender might not: MP4 boxes, EBML elements, GIF blocks and PNG chunks around an animation's text.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace goldspiral::testing {

using namespace std::string_literals;

inline std::string bigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
inline std::string bigEndian64(std::uint64_t v) {
  return bigEndian32(static_cast<std::uint32_t>(v >> 32)) + bigEndian32(static_cast<std::uint32_t>(v));
}

// --- MP4 ---------------------------------------------------------------------------------------
inline std::string box(const std::string& type, const std::string& content) {
  return bigEndian32(static_cast<std::uint32_t>(8 + content.size())) + type + content;
}
// The same with its size in 64 bits, as a box past 4 GiB must have it.
inline std::string largeBox(const std::string& type, const std::string& content) {
  return bigEndian32(1) + type + bigEndian64(16 + content.size()) + content;
}
inline const std::string mp4Ftyp = box("ftyp", std::string("isom") + bigEndian32(512) + "isomiso2avc1mp41");

// moov/udta/meta(hdlr mdta, keys, ilst) as FFmpeg writes it with use_metadata_tags: "goldspiral"
// and "encoder" as keys 1 and 2. `isoMeta` false: QuickTime's meta, without version and flags.
inline std::string mp4Udta(const std::string& text, bool isoMeta = true, const std::string& key = "goldspiral") {
  const std::string hdlr = box("hdlr", std::string(8, '\0') + "mdta" + std::string(13, '\0'));
  const std::string keys = box("keys", std::string(4, '\0') + bigEndian32(2) + bigEndian32(8 + static_cast<std::uint32_t>(key.size())) +
                                           "mdta" + key + bigEndian32(15) + "mdtaencoder");
  const auto item = [](std::uint32_t n, const std::string& value) {
    return box(bigEndian32(n), box("data", bigEndian32(1) + bigEndian32(0) + value));
  };
  const std::string ilst = box("ilst", item(1, text) + item(2, "Lavf59.27.100"));
  return box("udta", box("meta", (isoMeta ? std::string(4, '\0') : std::string()) + hdlr + keys + ilst));
}

inline std::string mp4WithText(const std::string& text) {
  return mp4Ftyp + box("moov", box("mvhd", std::string(100, '\0')) + box("trak", std::string(40, 't')) + mp4Udta(text)) +
         box("free", "") + box("mdat", std::string(64, 'm'));
}

// --- Matroska / WebM ---------------------------------------------------------------------------
// An element's header: its ID as written (marker bit included), its size as an 8-byte number.
inline std::string ebmlHeaderOf(std::uint32_t id, std::uint64_t size) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8)
    if ((id >> shift) != 0 || shift == 0) bytes += static_cast<char>(id >> shift);
  return bytes + '\x01' + bigEndian64(size).substr(1);
}
inline std::string ebml(std::uint32_t id, const std::string& content) { return ebmlHeaderOf(id, content.size()) + content; }
inline std::string ebmlHeader(const std::string& docType = "webm") {
  return ebml(0x1A45DFA3, ebml(0x4286, "\x01"s) + ebml(0x4282, docType) + ebml(0x4287, "\x04"s));
}
inline std::string simpleTag(const std::string& name, const std::string& text) {
  return ebml(0x67C8, ebml(0x45A3, name) + ebml(0x4487, text));
}
// Tags as FFmpeg's muxer writes them: a global Tag with GOLDSPIRAL and ENCODER, and a track's
// with its DURATION.
inline std::string webmTags(const std::string& text) {
  return ebml(0x1254C367, ebml(0x7373, ebml(0x63C0, "") + simpleTag("GOLDSPIRAL", text) + simpleTag("ENCODER", "Lavf59.27.100")) +
                              ebml(0x7373, ebml(0x63C0, ebml(0x63C5, std::string(8, '\x01'))) + simpleTag("DURATION", "00:00:01.000")));
}
inline std::string webmWithText(const std::string& text, bool tagsAfterCluster = false) {
  const std::string info = ebml(0x1549A966, ebml(0x2AD7B1, "\x0F\x42\x40"s));
  const std::string cluster = ebml(0x1F43B675, ebml(0xE7, "\x00"s) + ebml(0xA3, std::string(300, 'v')));
  const std::string tags = webmTags(text);
  return ebmlHeader() + ebml(0x18538067, ebml(0xEC, std::string(20, '\0')) + info +
                                             (tagsAfterCluster ? cluster + tags : tags + cluster));
}

// --- GIF ---------------------------------------------------------------------------------------
inline std::string gifSubBlocks(const std::string& data) {
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string part = data.substr(at, 255);
    out += static_cast<char>(part.size()) + part;
  }
  return out + '\0';
}
// A 4 x 4 screen with a colour table of two entries, and one image of it.
inline const std::string gifScreen = "GIF89a\x04\x00\x04\x00\xF0\x00\x00"s + std::string(6, '\x7F');
inline const std::string gifImage = "\x21\xF9\x04\x04\x0A\x00\x00\x00"s + "\x2C\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02"s +
                                    gifSubBlocks("\x84\x8F\xA9\xCB");
inline std::string gifComment(const std::string& text) { return "\x21\xFE" + gifSubBlocks(text); }
inline std::string gifWithText(const std::string& text, bool commentAfterImage = false) {
  const std::string loop = "\x21\xFF" + gifSubBlocks("NETSCAPE2.0").substr(0, 12) + gifSubBlocks("\x01\x00\x00"s);
  return gifScreen + (commentAfterImage ? loop + gifImage + gifComment(text) : gifComment(text) + loop + gifImage) + "\x3B";
}

// --- PNG ---------------------------------------------------------------------------------------
inline std::string pngChunk(const std::string& type, const std::string& data) {
  const std::string typed = type + data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(static_cast<std::uint32_t>(crc));
}
inline const std::string pngSignatureBytes = "\x89PNG\r\n\x1a\n";
inline const std::string pngHeader = pngChunk("IHDR", bigEndian32(4) + bigEndian32(4) + "\x08\x02\x00\x00\x00"s);
inline std::string apngWithText(const std::string& text) {
  return pngSignatureBytes + pngHeader + pngChunk("tEXt", std::string("goldspiral:animation") + '\0' + text) +
         pngChunk("acTL", bigEndian32(2) + bigEndian32(0)) + pngChunk("IDAT", "x") + pngChunk("IEND", "");
}

}  // namespace goldspiral::testing
