// Recipes: written into PNG and SVG files and read back; files without one; the animation of
// each kind of video, from its own tag; and the refusal of every file that holds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "container_bytes.h"
#include "vector/svg_canvas.h"
#include "encode/png.h"
#include "recipe/animation_text.h"
#include "recipe/recipe_line.h"
#include "recipe/recipe_text.h"

namespace goldspiral {
namespace {

using namespace goldspiral::testing;

// A recipe that keeps its field texts exactly as typed: the negative X0, the Ratio with its '$'
// and the BackgroundBlue with its leading space must all survive each round trip unchanged.
// Numbers are turned off, and every other field keeps its default.
Recipe changedRecipe() {
  Recipe recipe;
  recipe.fields[Field::X0] = "-120";
  recipe.fields[Field::Ratio] = "$17000";
  recipe.fields[Field::BackgroundBlue] = " 7";
  recipe.numbered = false;
  return recipe;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Recipe, ComesBackFromThePngAndTheSvgThatCarryIt) {
  const Recipe recipe = changedRecipe();
  // encodePng is given a pointer to the recipe, and the PNG it writes must give back an equal
  // recipe.
  EXPECT_EQ(readRecipe(encodePng(Picture(4, 3), &recipe)), recipe);

  TextLayout text;
  SvgCanvas svg(10, 10, text);
  svg.setMetadata(recipeSvgMetadata(recipe));
  EXPECT_EQ(readRecipe(bytesOf(svg.document())), recipe);
  // Fields the recipe leaves unset print their defaults. Values holding '$' or a space are
  // single-quoted, and numbering off ends the line as "--numbers off".
  EXPECT_EQ(recipeCommandLine(recipe),
            "goldspiral-render --x0=-120 --y0=0 --radius=70 --color=255,0,0 --count=200 --ratio='$17000' "
            "--number-color=255,255,255 --background='0,0, 7' --numbers off");
}

TEST(Recipe, FilesWithoutOneHaveNone) {
  const std::string plain = "<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata/></svg>";
  // The recipe element is in the right namespace but carries only x0, so a recipe with missing
  // fields counts as none.
  const std::string partial = "<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata><r:recipe xmlns:r=\"" +
                              std::string(recipeNamespace) + "\" x0=\"1\"/></metadata></svg>";
  for (const std::string& file : {plain, partial, std::string("not xml <"), std::string()})
    EXPECT_FALSE(readRecipe(bytesOf(file))) << file;
  // A PNG is encoded once with no recipe argument at all, and once with an explicit nullptr.
  EXPECT_FALSE(readRecipe(encodePng(Picture(4, 3))));
  std::vector<std::uint8_t> truncated = encodePng(Picture(4, 3), nullptr);
  // Twenty bytes keep the 8-byte PNG signature and the first chunk's length and type, then stop
  // inside that chunk's data.
  truncated.resize(20);
  EXPECT_FALSE(readRecipe(truncated));
}

// The numbering choice reads as "on" or "off" only; any other value is no recipe, from the entries
// and from a file alike.
TEST(Recipe, NumbersAreOnOrOffAndNothingElse) {
  // Only the exact lowercase words are accepted, so a capital, a trailing space, a digit or an
  // extra letter each give no recipe.
  const struct {
    const char* value;
    std::optional<bool> numbered;
  } cases[] = {{"on", true}, {"off", false}, {"maybe", std::nullopt}, {"", std::nullopt},
               {"On", std::nullopt}, {"on ", std::nullopt}, {"1", std::nullopt}, {"offf", std::nullopt}};
  for (const auto& c : cases) {
    // The entries are rebuilt for each case, so one case's value never carries into the next.
    auto entries = recipeEntries(changedRecipe());
    for (auto& [name, value] : entries)
      if (name == "numbers") value = c.value;
    const std::optional<Recipe> recipe = recipeFromEntries(entries);
    ASSERT_EQ(recipe.has_value(), c.numbered.has_value()) << '"' << c.value << '"';
    if (recipe) {
      EXPECT_EQ(recipe->numbered, *c.numbered) << '"' << c.value << '"';
    }

    TextLayout text;
    SvgCanvas svg(10, 10, text);
    std::string metadata = recipeSvgMetadata(changedRecipe());
    const std::string off = "numbers=\"off\"";
    // changedRecipe has numbers off, so its metadata must contain numbers="off"; the ASSERT keeps
    // replace from being handed npos.
    const std::size_t at = metadata.find(off);
    ASSERT_NE(at, std::string::npos) << metadata;
    metadata.replace(at, off.size(), std::string("numbers=\"") + c.value + "\"");
    svg.setMetadata(metadata);
    // Only presence is compared for the file; the numbered value itself was already checked
    // through the entries.
    EXPECT_EQ(readRecipe(bytesOf(svg.document())).has_value(), c.numbered.has_value()) << '"' << c.value << '"';
  }
}


// Read whole, and again in pieces of 1 to 8 bytes as a slow pipe gives them: the same either way.
FoundRecipe readBoth(const std::string& bytes) {
  RecipeInput whole(bytesOf(bytes));
  const FoundRecipe found = readRecipeOrAnimation(whole);
  std::size_t at = 0;
  // The reader callback hands out between 1 and 8 bytes per call, never more than asked for or
  // left. For a 100-byte file it gives 5 bytes at 0 (since (0+100)%8 is 4), then 8 at 5 (135%8 is
  // 7), then 8 at 13 (191%8 is 7). Once every byte is given it returns 0.
  RecipeInput pieces([&](std::uint8_t* into, std::size_t most) {
    const std::size_t piece = std::min({most, bytes.size() - at, std::size_t{1} + (at * 7 + bytes.size()) % 8});
    std::memcpy(into, bytes.data() + at, piece);
    at += piece;
    return piece;
  });
  const FoundRecipe again = readRecipeOrAnimation(pieces);
  // Both the recipe and the animation must agree between the whole read and the piecewise read, so
  // no field may depend on where a read call happens to end.
  EXPECT_EQ(again.recipe, found.recipe);
  EXPECT_EQ(again.animation, found.animation);
  return found;
}

// The refusal of the bytes: what the file is, and why.
std::pair<std::string, std::string> refusalOf(const std::string& bytes) {
  RecipeInput input(bytesOf(bytes));
  try {
    readRecipeOrAnimation(input);
  } catch (const FileRefused& e) {
    return {e.kind(), e.what()};
  }
  // "read" is not a kind any case expects, so a file that is read without being refused fails the
  // kind comparison.
  return {"read", ""};
}

// The text a video keeps its animation in.
TEST(AnimationText, GivesBackEachKindOfAnimation) {
  Recipe start;
  start.fields[Field::X0] = "-120";
  start.fields[Field::Ratio] = "$17000";
  start.numbered = false;
  Animation growth;
  growth.frames = 12;
  growth.fps = 24;
  growth.holdMilliseconds = 1500;
  // The sweep is parsed from text whose range starts at a negative number.
  Animation sweep = *parseAnimate("background.green=-3..200");
  Animation tween;
  tween.kind = Animation::Kind::Tween;
  tween.target.fields[Field::Radius] = "9";
  for (const Animation& animation : {growth, sweep, tween}) {
    // Each kind of animation must come back equal, both its starting recipe and the animation
    // itself.
    const auto back = parseAnimationText(animationText(start, animation));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, start);
    EXPECT_EQ(back->animation, animation);
  }
  const std::string text = animationText(start, tween);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"goldspiral animation", "goldspiral"}, {"fps=30", "fps=0"}, {"to.radius=9\n", ""}, {"hold=0", "hold=x"},
           {"animate=to", "animate=x0"}, {"numbers=off", "numbers=no"}}) {
    std::string damaged = text;
    // Each replacement needs its target in the tween's text, which must therefore hold "fps=30",
    // "hold=0", "animate=to", "to.radius=9" and "numbers=off". A missing target would make find
    // return npos and replace throw out_of_range.
    damaged.replace(damaged.find(from), from.size(), to);
    EXPECT_FALSE(parseAnimationText(damaged)) << from;
  }
}

AnimatedRecipe sweepOfChangedRecipe() {
  // The sweep starts at the same x0, -120, as the recipe it animates, and the frame, fps and hold
  // values are changed from the parser's.
  Animation sweep = *parseAnimate("x0=-120..40");
  sweep.frames = 7;
  sweep.fps = 12;
  sweep.holdMilliseconds = 250;
  return {changedRecipe(), sweep};
}

// Every kind of video, as goldspiral's muxers write it and as other programs may lay it out: the
// animation comes back from the container's own tag.
TEST(RecipeReaders, VideosGiveBackTheirAnimationFromTheirOwnTag) {
  const AnimatedRecipe animated = sweepOfChangedRecipe();
  const std::string text = animationText(animated.start, animated.animation);
  // 5000 bytes of media data come before moov, so the reader has to skip data to reach the tag.
  const std::string moovAfterData = mp4Ftyp + box("mdat", std::string(5000, 'm')) +
                                    box("moov", box("mvhd", std::string(100, '\0')) + mp4Udta(text));
  const std::string largeBoxes = mp4Ftyp + largeBox("moov", box("trak", "") + mp4Udta(text)) + largeBox("mdat", "data");
  const std::string quickTimeMeta = mp4Ftyp + box("moov", mp4Udta(text, false));
  const std::pair<const char*, std::string> cases[] = {
      {"MP4", mp4WithText(text)},
      {"MP4, moov after the data", moovAfterData},
      {"MP4, 64-bit box sizes", largeBoxes},
      {"MP4, QuickTime's meta", quickTimeMeta},
      {"WebM", webmWithText(text)},
      {"WebM, tags after a cluster", webmWithText(text, true)},
      {"Matroska", ebmlHeader("matroska") + ebml(0x18538067, webmTags(text))},
      {"WebM, tag name in small letters", ebmlHeader() + ebml(0x18538067, ebml(0x1254C367, ebml(0x7373, simpleTag("goldspiral", text))))},
      {"GIF", gifWithText(text)},
      {"GIF, comment after the image", gifWithText(text, true)},
      {"animated PNG", apngWithText(text)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    FoundRecipe found;
    // readBoth reads each layout both whole and in small pieces, and neither way may throw.
    ASSERT_NO_THROW(found = readBoth(bytes));
    EXPECT_EQ(found.recipe, animated.start);
    ASSERT_TRUE(found.animation);
    EXPECT_EQ(*found.animation, animated.animation);
    // readRecipe on the same bytes gives only the starting recipe.
    EXPECT_EQ(readRecipe(bytesOf(bytes)), animated.start);  // the recipe alone: the first frame's
  }
}

// A file without a recipe is refused in words that say what it is and why, whatever its bytes.
TEST(RecipeReaders, RefusalsSayWhatTheFileIsAndWhy) {
  const AnimatedRecipe animated = sweepOfChangedRecipe();
  const std::string text = animationText(animated.start, animated.animation);
  const std::string webm = webmWithText(text), mp4 = mp4WithText(text), gif = gifWithText(text);
  std::string noY0 = text;
  // This erases the y0 line including its newline. If "y0=0\n" started at 40 its newline would be
  // at 44, so 44 - 40 + 1 = 5 bytes go.
  noY0.erase(noY0.find("y0="), noY0.find('\n', noY0.find("y0=")) - noY0.find("y0=") + 1);
  std::string tinyBoxes = mp4Ftyp;
  // (1 << 20) + 2, that is 1048578 empty "free" boxes, push the count just past 2^20 and must be
  // refused as too many.
  for (int i = 0; i < (1 << 20) + 2; ++i) tinyBoxes += box("free", "");
  const std::string utf16Dxf = [] {
    std::string wide = "\xFF\xFE";
    // After the FF FE mark, each ASCII byte is followed by a zero byte, which is little-endian
    // UTF-16.
    for (char c : std::string("999\r\ngoldspiral:recipe x0=1\r\n  0\r\nSECTION\r\n")) wide += std::string{c, '\0'};
    return wide;
  }();
  const std::string pdfUnclosed = "%PDF-1.4\n" + [] {
    std::string s;
    while (s.size() < (1 << 20)) s += "/Keywords (";
    return s;
  }();
  struct Case {
    const char* what;
    std::string bytes;
    const char* kind;
    const char* why;  // found in the reason
  };
  const Case cases[] = {
      {"empty", "", "file", "an empty file"},
      {"JPEG", "\xFF\xD8\xFF\xE0\x00\x10JFIF"s, "file", "it begins ff d8 ff e0 00 10 4a 46"},
      {"zeros", std::string(100, '\0'), "file", "none of the kinds goldspiral writes"},
      {"our BMP", "BM"s + std::string(12, '\0') + "\x28\x00\x00\x00"s + std::string(40, '\0'), "BMP picture", "goldspiral writes none into a BMP"},
      {"GIF without a comment", gifScreen + gifImage + "\x3B", "GIF", "it has no comment with goldspiral's animation"},
      {"GIF with another comment", gifScreen + gifComment("made by hand") + gifImage + "\x3B", "GIF", "none of its comments"},
      {"GIF cut short", gif.substr(0, 40), "GIF", "truncated: the file ends inside"},
      {"GIF with a stray block", gifScreen + "\x42", "GIF", "a block that begins with byte 66"},
      {"WebM cut short", webm.substr(0, webm.size() / 2), "WebM video", "truncated: the file ends inside"},
      {"WebM without the tag", ebmlHeader() + ebml(0x18538067, ebml(0x1549A966, "")), "WebM video", "it has no goldspiral tag"},
      {"WebM of unknown size", ebmlHeader() + "\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s + webmTags(text), "WebM video", "unknown size"},
      {"WebM child larger than its Segment", ebmlHeader() + ebml(0x18538067, ebml(0x1254C367, "") + "\x1F\x43\xB6\x75\x88\x00\x00\x00\x00\x00\x00\xFF"s),
       "WebM video", "damaged: an element runs past the end of the one it is in"},
      {"WebM with an ID of no length", ebmlHeader() + ebml(0x18538067, "\x00\x80"s), "WebM video", "damaged: an element's ID is longer than 8 bytes"},
      {"WebM of another document type", ebmlHeader("x\x1b[2J"), "Matroska file", "its document type is 'x\\x1b[2J'"},
      {"WebM with a huge tag", ebmlHeader() + ebml(0x18538067, webmTags(text + std::string(1 << 20, '#'))), "WebM video", "too large"},
      {"WebM whose animation lacks y0", webmWithText(noY0), "WebM video", "the recipe has no y0"},
      {"MP4 cut short", mp4.substr(0, mp4.size() - 150), "MP4 video", "truncated: the file ends inside"},
      {"MP4 without the tag", mp4Ftyp + box("moov", box("mvhd", "")), "MP4 video", "it has no goldspiral tag"},
      {"MP4 box larger than its parent", mp4Ftyp + box("moov", bigEndian32(4000) + "udta"), "MP4 video", "damaged: a box runs past"},
      {"MP4 box shorter than its header", mp4Ftyp + bigEndian32(3) + "moov", "MP4 video", "shorter than its own header"},
      {"MP4 of tiny boxes", tinyBoxes, "MP4 video", "too many boxes"},
      {"MP4 whose data runs to the end", mp4Ftyp + bigEndian32(0) + "mdat" + box("moov", mp4Udta(text)), "MP4 video", "it has no goldspiral tag"},
      {"MP4 of another key", mp4Ftyp + box("moov", mp4Udta(text, true, "goldspira")), "MP4 video", "it has no goldspiral tag"},
      {"MP4 with a damaged animation", mp4WithText("goldspiral animation\nx0=1\n"), "MP4 video", "the recipe has no y0"},
      {"AVIF picture", box("ftyp", "avif"s + bigEndian32(0) + "avifmif1") + box("meta", ""), "AVIF picture", "it has no goldspiral tag"},
      {"DASH manifest in MP4 clothing", "<!--ftypjp2 --><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"/>", "file", "its bytes 4 to 7 read ftyp"},
      {"binary DXF", "AutoCAD Binary DXF\r\n\x1a\x00"s + std::string(50, '\0'), "binary DXF", "which is text"},
      {"UTF-16 DXF", utf16Dxf, "DXF in UTF-16", "which is ASCII"},
      {"UTF-16 DXF without its mark", utf16Dxf.substr(2), "DXF in UTF-16", "which is ASCII"},
      {"PDF of unclosed keywords", pdfUnclosed, "PDF", "no recipe"},
      {"animated PNG of another program", pngSignatureBytes + pngHeader + pngChunk("acTL", std::string(8, '\0')) + pngChunk("IEND", ""), "animated PNG", "no recipe"},
      {"animated PNG whose animation lacks y0", apngWithText(noY0), "animated PNG", "the recipe has no y0"},
      {"XML", "<?xml version=\"1.0\"?><MPD/>", "XML document", "no recipe"},
      {"SVG", "\xEF\xBB\xBF  <svg xmlns=\"http://www.w3.org/2000/svg\"/>", "SVG document", "no recipe"},
  };
  // Each kind must match exactly, and each reason must contain its phrase and stay under 300
  // characters.
  for (const Case& c : cases) {
    const auto [kind, why] = refusalOf(c.bytes);
    EXPECT_EQ(kind, c.kind) << c.what << ": " << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    EXPECT_LT(why.size(), 300u) << c.what;
  }
  // The message: one line, the file named, the reason cut where it could run long.
  const std::string message = RecipeError("a.webm", "WebM video", "bad\n\x1b[2J" + std::string(5000, 'x')).what();
  // The newline and escape byte in the reason come out as the visible text \n and \x1b, so the
  // message stays on one line and cannot drive a terminal.
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_EQ(message.find('\x1b'), std::string::npos);
  EXPECT_EQ(message.rfind("a.webm には goldspiral の図の値がありません (no goldspiral recipe in this WebM video: bad\\n\\x1b[2Jxxx", 0), 0u)
      << message;
  // The ellipsis is three bytes in UTF-8, so the last six bytes are two x's, the ellipsis and the
  // closing parenthesis.
  EXPECT_EQ(message.substr(message.size() - 6), "xx…)");
  EXPECT_LT(message.size(), 600u);
  // With noRecipe as the reason, the parenthesis holds no colon and no reason text.
  EXPECT_EQ(std::string(RecipeError("b.png", "PNG picture", noRecipe).what()),
            "b.png には goldspiral の図の値がありません (no goldspiral recipe in this PNG picture)");
}

// The document information's keywords as a PDF tokenizer reads them: with or without a space
// after the name (Ghostscript writes none), white space and comments between, a name written
// with #XX, a hexadecimal string, text in UTF-16; and nothing from what only looks like them.
TEST(RecipeReaders, PdfKeywordsAreReadAsATokenizerReadsThem) {
  const Recipe recipe = changedRecipe();
  const std::string line = recipeLine(recipe);
  // Each byte becomes two uppercase hex digits and a space; PDF hexadecimal strings allow white
  // space between digits.
  const auto hex = [](const std::string& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
      // The cast to unsigned char keeps a high byte such as 0xE2 from sign-extending, so it gives
      // 'E' and then '2'.
      out += digits[static_cast<unsigned char>(c) >> 4];
      out += digits[c & 15];
      out += ' ';
    }
    return out;
  };
  // The FE FF mark is followed by a zero byte before each ASCII byte, which is big-endian UTF-16.
  const auto utf16 = [](const std::string& bytes) {
    std::string out = "\xFE\xFF";
    for (const char c : bytes) out += std::string{'\0', c};
    return out;
  };
  // Parentheses and backslashes are escaped so that a bracket inside the text does not end the
  // literal string.
  const auto escapedBrackets = [](const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '(' || c == ')' || c == '\\' ? std::string{'\\', c} : std::string{c};
    return out;
  };
  const std::pair<std::string, bool> cases[] = {
      {"/Keywords (" + line + ")", true},
      {"/Keywords(" + line + ")", true},
      {"/Keywords\r\n  % a comment (not the string)\n\t(" + line + ")", true},
      {"/Key#77ords (" + line + ")", true},
      {"/Keywords <" + hex(line) + ">", true},
      {"/Keywords <" + hex(utf16(line)) + ">", true},
      {"/Keywords (" + escapedBrackets(utf16(line)) + ")", true},
      {"/Title (a \\(bracket\\)) /Keywords (" + line.substr(0, 20) + "\\\n" + line.substr(20) + ")", true},
      {"/Keywords (\\" + line + ")", true},  // a backslash before a letter of no escape is ignored
      {"/KeywordsX (" + line + ")", false},
      {"/Keywords /Subject (" + line + ")", false},
      {"/Keywords << (" + line + ") >>", false},
      {"/Keywords (nothing) /Keywords (" + line + ")", true},
  };
  for (const auto& [info, found] : cases) {
    // Each info dictionary is wrapped in a minimal PDF with a binary comment line, an object and a
    // trailer pointing to it.
    const std::string pdf = "%PDF-1.5\n%\xE2\xE3\n1 0 obj\n<< " + info + " >>\nendobj\ntrailer << /Info 1 0 R >>\n%%EOF\n";
    EXPECT_EQ(readRecipe(bytesOf(pdf)), found ? std::optional<Recipe>(recipe) : std::nullopt) << info;
  }
}

}  // namespace
}  // namespace goldspiral
