// The renderer's options: names, values, help and handlers in one table. Values are field
// texts, handed on unconverted so that the drawing converts them exactly as it converts the
// window's fields; files are only named here, and read once the whole command line is.
#include "cli/option_table.h"

#include <algorithm>
#include <cctype>

#include "cli/options.h"
#include "drawing/style_text.h"
#include "drawing/output_limits.h"
#include "motion/video_format.h"
#include "sheet/contact_sheet.h"
#include "sheet/grid.h"

namespace goldspiral {
namespace {

// The bound the --jobs handler passes to numberIn, so its value must lie from 1 to 1024.
constexpr int maxJobs = 1024;
// Both numbers of --steps, N or C,R, are checked against this bound, while --cell checks its row
// and column against Grid::maxSteps.
constexpr int maxSteps = 10000;

// Help lines and error messages both build their bounds here, so they state the same numbers:
// range(1, 1024) gives "1 to 1024".
std::string range(int first, int last) { return std::to_string(first) + " to " + std::to_string(last); }

// A whole number in first … last, for an option.
int numberIn(const std::string& name, const std::string& text, int first, int last) {
  // used stays 0 when stoll throws, for text with no digits or beyond long long, so that case
  // reaches the same UsageError as a value out of range.
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  // The tests are ordered so that used == 0 rejects empty text before text[0] is read. Requiring
  // every character to be used rejects "12x". Requiring a leading digit rejects the leading space,
  // "+" and "-" that stoll would accept. For example, numberIn("--jobs", "0", 1, 1024) parses 0,
  // fails v < first and reports "--jobs takes a whole number from 1 to 1024".
  if (used == 0 || used != text.size() || !std::isdigit(static_cast<unsigned char>(text[0])) || v < first || v > last)
    throw UsageError(name + " takes a whole number from " + range(first, last));
  // The cast loses nothing, because v was just checked to lie between two ints.
  return static_cast<int>(v);
}

// The fields of one field option: a single text, or R,G,B texts for an option that names three
// fields of the table.
void setFields(CommandLine& line, const std::string& name, const std::string& value) {
  // Every fieldTable entry whose option is this name, in table order. A name shared by several
  // fields is read as R,G,B.
  std::vector<const FieldInfo*> fields;
  for (const FieldInfo& info : fieldTable)
    if (name == info.option) fields.push_back(&info);
  std::vector<RecipeChange> changes;
  std::size_t start = 0;
  for (const FieldInfo* info : fields) {
    // With one field, comma stays npos, so the whole value is that field's text, commas included.
    const std::size_t comma = fields.size() == 1 ? std::string::npos : value.find(',', start);
    const bool last = info == fields.back();
    // Each field but the last needs a comma after its text, and the last must find none. For
    // "10,20,30" the texts are "10", then "20" from start 3, then "30" from start 6. For "10,20"
    // the second field finds no comma and the value is refused. For "1,2,3,4" the last field finds
    // one and the value is refused too.
    if (last != (comma == std::string::npos)) throw UsageError(name + " takes three texts R,G,B");
    changes.push_back(RecipeChange::setField(info->field, value.substr(start, last ? std::string::npos : comma - start)));
    start = comma + 1;
  }
  // The changes are gathered first and appended only here, so a value that throws part-way adds
  // none of its fields to line.changes.
  line.changes.insert(line.changes.end(), changes.begin(), changes.end());
}

// The window's default texts of a field option, R,G,B for three fields.
std::string defaultOf(const std::string& option) {
  // The texts are joined with commas in table order, the same R,G,B shape setFields reads back.
  // The result is the option's default that the help lists.
  std::string texts;
  for (const FieldInfo& info : fieldTable)
    if (option == info.option) {
      if (!texts.empty()) texts += ',';
      texts += info.defaultText;
    }
  return texts;
}

// Seconds with up to three decimals, as milliseconds.
int holdMilliseconds(const std::string& value) {
  // For "1.5": whole is "1" and part is "5", padded to "500", giving 1500. "2.25" gives 2250. ".5"
  // (no whole digits), "3." (nothing after the dot), "1.2345" (four decimals) and "12345" (five
  // whole digits) are refused. The four-digit limit keeps stol in range before the maximum is
  // checked.
  const std::size_t dot = value.find('.');
  const std::string whole = value.substr(0, dot), part = dot == std::string::npos ? "" : value.substr(dot + 1);
  const bool digits = !whole.empty() && whole.size() <= 4 && part.size() <= 3 &&
                      whole.find_first_not_of("0123456789") == std::string::npos &&
                      part.find_first_not_of("0123456789") == std::string::npos && (dot == std::string::npos || !part.empty());
  // A refused text becomes -1 and falls to the same error as a value over the maximum.
  const long milliseconds = digits ? std::stol(whole) * 1000 + (part.empty() ? 0 : std::stol((part + "00").substr(0, 3))) : -1;
  if (milliseconds < 0 || milliseconds > Animation::maxHoldSeconds * 1000L)
    throw UsageError("--hold takes seconds from 0 to " + std::to_string(Animation::maxHoldSeconds) + " (1.5, say)");
  return static_cast<int>(milliseconds);
}

// The kinds a video is written as, and every kind a recipe is read from: the pictures'
// (told by their bytes, whatever their names) and the videos'.
std::vector<std::string> videoExtensions() {
  // substr(1) drops the leading character of each extension text (the dot, going by the ".webm" in
  // the --video help), leaving the bare words the File options list.
  std::vector<std::string> extensions;
  for (const VideoFormat format : videoFormats) extensions.push_back(std::string(extensionOf(format)).substr(1));
  return extensions;
}
// Picture kinds come first. Each video kind is added only if absent, so an extension shared by a
// picture and a video, such as png, is listed once.
std::vector<std::string> recipeExtensions() {
  std::vector<std::string> extensions = {"png", "svg", "pdf", "dxf"};
  for (const std::string& video : videoExtensions())
    if (std::find(extensions.begin(), extensions.end(), video) == extensions.end()) extensions.push_back(video);
  return extensions;
}

// What --animate begins with: a growth, or a sweep of a field by its recipe entry's name.
std::vector<std::string> animateBeginnings() {
  // "count" for a growth, then "NAME=" for every field. These are the words the table keeps for
  // this Prefix option.
  std::vector<std::string> words = {"count"};
  for (const FieldInfo& info : fieldTable) words.push_back(fieldEntryName(info.field) + "=");
  return words;
}

// "viridis, magma, …": the colour maps by name.
std::string colourMapList() {
  // The map names are joined with ", " in colourMapNames order, for the --circle-colors help.
  std::string names;
  for (const auto& [map, name] : colourMapNames) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

// What --sweep begins with: a field by its recipe entry's name.
std::vector<std::string> sweepBeginnings() {
  // The same "NAME=" words as animateBeginnings, without "count".
  std::vector<std::string> words;
  for (const FieldInfo& info : fieldTable) words.push_back(fieldEntryName(info.field) + "=");
  return words;
}

// Entries are pushed in the order the help lists them and the usage line gathers them. Some
// entries are rewritten after being pushed: the number colour, the background, and the argument of
// every Choice.
std::vector<OptionInfo> makeTable() {
  using enum OptionSection;
  using enum ValueKind;
  std::vector<OptionInfo> table;
  table.push_back({{"--from"}, Recipe, File, "FILE", recipeExtensions(), "",
                   {{"", "start from the values a PNG, SVG, PDF or DXF that goldspiral wrote was drawn from;\n"
                         "options after it change them"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.changes.push_back(RecipeChange::readFrom(value));
                   }});
  table.push_back({{"--cell"}, Recipe, Text, "R,C", {}, "",
                   {{"", "after --from SHEET: the values of the cell in row R, column C (from 1) of a\n"
                         "contact sheet goldspiral wrote (a PNG, SVG or PDF)"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     // The search runs backwards, so --cell applies to the latest --from before
                     // it.
                     const auto from = std::find_if(line.changes.rbegin(), line.changes.rend(), [](const RecipeChange& change) {
                       return change.kind == RecipeChange::Kind::ReadFrom;
                     });
                     if (from == line.changes.rend()) throw UsageError("--cell R,C picks a cell of a contact sheet: give it after --from SHEET");
                     // A nonzero row means this --from already has a cell.
                     if (from->row != 0) throw UsageError("--cell is given twice for one --from");
                     // The mark is set before R,C is checked, so the ReadFrom counts as a cell
                     // request even if the value then proves malformed.
                     from->row = -1;  // a cell is asked for: the file is no picture to read, whatever follows
                     const std::size_t comma = value.find(',');
                     if (comma == std::string::npos) throw UsageError(name + " takes R,C: a row and a column from 1 (2,3)");
                     // "2,3" picks row 2, column 3. In "2,3,4" the column text "3,4" is not wholly
                     // a number, so it is refused.
                     from->row = numberIn(name + " R", value.substr(0, comma), 1, Grid::maxSteps);
                     from->column = numberIn(name + " C", value.substr(comma + 1), 1, Grid::maxSteps);
                   }});
  // channel < 0 gives a single text T, and channel 0 gives an R,G,B option. Fields with a positive
  // channel add no entry of their own: setFields reads their texts through the shared option name.
  for (const FieldInfo& info : fieldTable)
    if (info.channel <= 0)
      table.push_back({{info.option}, Recipe, Text, info.channel < 0 ? "T" : "R,G,B", {}, defaultOf(info.option), {},
                       setFields});
  // The number colour and the background take a word of the style beside their R,G,B; R,G,B
  // gives the field's colour back to a style that had the word.
  for (OptionInfo& option : table)
    if (option.names[0] == "--number-color") {
      option.argument = "R,G,B|contrast";
      option.help = {{"contrast", "each number black or white, whichever contrasts more with its circle"}};
      // Any value but "contrast" is first set as fields, which may throw before the style change
      // is pushed. Then the Numbers style is "field". So "255,0,0" adds three field changes and
      // then the style.
      option.handle = [](CommandLine& line, const std::string& name, const std::string& value) {
        if (value != "contrast") setFields(line, name, value);
        line.changes.push_back(RecipeChange::setStyle(RecipeChange::StylePart::Numbers, value == "contrast" ? value : "field"));
      };
    }
  for (OptionInfo& option : table)
    if (option.names[0] == "--background") {
      option.argument = "R,G,B|none";
      option.help = {{"none", "no background: transparent in the PNG, SVG, PDF and the videos but\n"
                              "MP4; R,G,B stays the colour a BMP or MP4 could not do without"}};
      // As with --number-color: "none" changes only the Background style, and any other text sets
      // the fields and then the style "field".
      option.handle = [](CommandLine& line, const std::string& name, const std::string& value) {
        if (value != "none") setFields(line, name, value);
        line.changes.push_back(RecipeChange::setStyle(RecipeChange::StylePart::Background, value == "none" ? value : "field"));
      };
    }
  // The default shown is read from a fresh Recipe, so the help follows the recipe's own default.
  table.push_back({{"--numbers"}, Recipe, Choice, "", {"on", "off"}, goldspiral::Recipe{}.numbered ? "on" : "off", {},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     // Only the word "on" turns numbering on.
                     line.changes.push_back(RecipeChange::setNumbered(value == "on"));
                   }});
  table.push_back({{"--edges"}, Recipe, Choice, "", {"sharp", "smooth"}, "",
                   {{"smooth", "the BMP, PNG and video frames with each circle at its exact place and\n"
                               "size, its edge pixels by the part of them it covers (the default, sharp,\n"
                               "paints each pixel wholly in or out)"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     // "smooth" selects Smooth, and any other value selects Sharp.
                     line.changes.push_back(RecipeChange::setEdges(value == "smooth" ? Edges::Smooth : Edges::Sharp));
                   }});

  table.push_back({{"--circle-colors"}, Recipe, Prefix, "SCHEME",
                   {"one", "gradient:", "map:", "list:", "palette:"}, "one",
                   {{"one", "every circle in the --color colour (the default)"},
                    {"gradient:#RRGGBB", "from the --color colour to #RRGGBB along the chain, in OKLab"},
                    {"map:NAME", "a colour map along the chain: " + colourMapList()},
                    {"list:#RRGGBB,…", "these colours taken in turn (up to " + std::to_string(maxStyleColours) + ")"},
                    {"palette:FILE.gpl", "the colours of a GIMP palette file, taken in turn"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     if (value.rfind("palette:", 0) == 0) {
                       // Eight is the length of "palette:", so a value of exactly that size names
                       // no file. The palette file is only recorded here, and read later with the
                       // other files.
                       if (value.size() == 8) throw UsageError(name + " palette: needs a file name");
                       line.changes.push_back(RecipeChange::readPalette(value.substr(8)));
                       return;
                     }
                     try {
                       // style is a throwaway used only to check the scheme: an invalid_argument
                       // becomes a UsageError naming the option. The change keeps the text itself,
                       // unconverted.
                       Style style;
                       setCircleColours(style, value);
                     } catch (const std::invalid_argument& e) {
                       throw UsageError(name + " " + e.what());
                     }
                     line.changes.push_back(RecipeChange::setStyle(RecipeChange::StylePart::Circles, value));
                   }});
  table.push_back({{"--arms"}, Recipe, Text, "N", {}, "0",
                   {{"", "circle k takes the colour (k - 1) mod N of the gradient, map or list (0 to " +
                             std::to_string(maxArms) + ";\n0, the default, spreads it along the chain): with N a Fibonacci number (5, 8,\n"
                             "13, 21, 34, 55, 89) the spiral's arms show"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     // The count is checked, then stored again as decimal text, so "007" is
                     // recorded as "7".
                     const int arms = numberIn(name, value, 0, maxArms);
                     line.changes.push_back(RecipeChange::setStyle(RecipeChange::StylePart::Arms, std::to_string(arms)));
                   }});

  // Both names run the same handler, and the help shows them as "-o, --output".
  table.push_back({{"-o", "--output"}, Outputs, File, "FILE", {"bmp"}, "", {{"", "the picture as a 32-bit BMP file"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.setOutput(OutputKind::Bmp, value);
                   }});
  table.push_back({{"--png"}, Outputs, File, "FILE", {"png"}, "",
                   {{"", "the picture as an 8-bit RGB PNG, with the values it was drawn from"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.setOutput(OutputKind::Png, value);
                   }});
  table.push_back({{"--svg"}, Outputs, File, "FILE", {"svg"}, "",
                   {{"", "the drawing as an SVG 1.1 document (circles, numbers; for CAD and\n"
                         "plotters), with the values it was drawn from"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.setOutput(OutputKind::Svg, value);
                   }});
  table.push_back({{"--svg-text"}, Outputs, Choice, "", {"text", "outlines"}, "",
                   {{"outlines", "the SVG's numbers as filled glyph outlines, for cutters and\n"
                                 "plotters that know no fonts (the default, text, leaves them as text)"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.svgOutlines = value == "outlines";
                   }});
  table.push_back({{"--pdf"}, Outputs, File, "FILE", {"pdf"}, "",
                   {{"", "the drawing as a one-page PDF (circles as curves, numbers as text in\n"
                         "the embedded face), with the values it was drawn from"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.setOutput(OutputKind::Pdf, value);
                   }});
  table.push_back({{"--dxf"}, Outputs, File, "FILE", {"dxf"}, "",
                   {{"", "the drawing as a DXF for cutters and CAD: circles in millimetres,\n"
                         "layers background, circles and numbers (glyph outlines)"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.setOutput(OutputKind::Dxf, value);
                   }});
  table.push_back({{"--size"}, Outputs, Text, "PIXELS", {}, "",
                   {{"", "the BMP and PNG this many pixels a side (" + range(minPictureSize, maxPictureSize) + ", BMP to " +
                             std::to_string(maxBmpSize) + ";\ndefault " + std::to_string(RenderOptions{}.size) +
                             "): the same figure, finer"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     line.options.size = numberIn(name, value, minPictureSize, maxPictureSize);
                     // --size sets both flags, while --dpi below sets only physicalSize.
                     line.options.physicalSize = true;
                     line.options.sizeOption = true;
                   }});
  table.push_back({{"--dpi"}, Outputs, Text, "N", {}, "",
                   {{"", "pixels per inch (" + range(minDpi, maxDpi) + ", default " + std::to_string(defaultDpi) +
                             "): the PNG's resolution, and\nthe SVG, PDF and DXF drawn SIZE / N inches a side"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     line.options.dpi = numberIn(name, value, minDpi, maxDpi);
                     line.options.physicalSize = true;
                   }});
  table.push_back({{"--trace"}, Outputs, None, "", {}, "",
                   {{"", "each painting operation and the angle caption, on standard output"}},
                   [](CommandLine& line, const std::string&, const std::string&) { line.options.trace = true; }});

  // The animation's options; --frames, --fps and --hold are kept apart until the end, so that
  // they may come before the animation they change.
  table.push_back({{"--animate"}, Animations, Prefix, "count|FIELD=FROM..TO", animateBeginnings(), "",
                   {{"count", "the count grows from 1 to n=, one circle a frame (or spread over --frames)"},
                    {"FIELD=FROM..TO", "one field swept evenly over the frames: x0, y0, radius, count,\n"
                                       "ratio, color.red (.green, .blue), number-color.red …, background.red …"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     // A text parseAnimate does not accept comes back empty and is refused with
                     // examples. --animate and --animate-to both set animateOption.
                     const auto animation = parseAnimate(value);
                     if (!animation)
                       throw UsageError(
                           "--animate takes count or FIELD=FROM..TO (x0=0..300, ratio=90000..99000, color.red=0..255)");
                     line.changes.push_back(RecipeChange::setAnimation(*animation));
                     line.options.animateOption = true;
                   }});
  table.push_back({{"--animate-to"}, Animations, File, "FILE", recipeExtensions(), "",
                   {{"", "every field tweened to the values of FILE (a picture or video goldspiral\n"
                         "wrote); the numbering changes at the middle frame"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.changes.push_back(RecipeChange::tweenTo(value));
                     line.options.animateOption = true;
                   }});
  table.push_back({{"--frames"}, Animations, Text, "N", {}, "",
                   {{"", "frames drawn (" + range(1, Animation::maxFrames) + "; a growth's default n=, others' " +
                             std::to_string(Animation::defaultFrames) + ")"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     line.options.frames = numberIn(name, value, 1, Animation::maxFrames);
                   }});
  table.push_back({{"--fps"}, Animations, Text, "F", {}, "",
                   {{"", "frames a second (" + range(1, Animation::maxFps) + ", default " +
                             std::to_string(Animation{}.fps) + ")"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     line.options.fps = numberIn(name, value, 1, Animation::maxFps);
                   }});
  table.push_back({{"--hold"}, Animations, Text, "SECONDS", {}, "",
                   {{"", "the last frame kept this long (" + range(0, Animation::maxHoldSeconds) + ", default 0)"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.holdMilliseconds = holdMilliseconds(value);
                   }});
  table.push_back({{"--video"}, Animations, File, "FILE", videoExtensions(), "",
                   {{"", ".webm (VP9), .mp4 (H.264), .gif (exact to 256 colours) or .png (animated\n"
                         "PNG, exact); --size up to " +
                             std::to_string(maxVideoSize) + ", even for .webm and .mp4. The video keeps\n"
                         "its animation, which --from reads back"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     line.options.videoPath = value;
                   }});

  // Many pictures in one run, on every processor.
  table.push_back({{"--batch"}, Batches, File, "FILE", {}, "",
                   {{"", "draw each line of FILE (\"-\" standard input) as its own command line, quoted\n"
                         "as a shell quotes; blank lines and # comments are skipped"}},
                   [](CommandLine& line, const std::string&, const std::string& value) { line.options.batchPath = value; }});
  table.push_back({{"--sweep"}, Batches, Prefix, "FIELD=FROM..TO", sweepBeginnings(), "",
                   {{"", "a picture for each of --steps values,\n"
                         "evenly from FROM to TO as --animate sweeps the field; several sweeps make\n"
                         "every combination. Name the files from the fields: --png ratio-{ratio}.png"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     // The same parser as --animate, but only a Sweep is kept, and any other kind
                     // parseAnimate returns is refused. Each sweep is appended, so several may be
                     // given.
                     const auto sweep = parseAnimate(value);
                     if (!sweep || sweep->kind != Animation::Kind::Sweep)
                       throw UsageError("--sweep takes FIELD=FROM..TO (ratio=90000..99000, count=1..200, color.red=0..255)");
                     line.options.sweeps.push_back(*sweep);
                   }});
  table.push_back({{"--steps"}, Batches, Text, "N|C,R", {}, "",
                   {{"", "the values of each sweep (" + range(1, maxSteps) + "); for a grid, C across and R\n"
                         "down (R = C where not given, each 1 to " + std::to_string(Grid::maxSteps) + ")"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     const std::size_t comma = value.find(',');
                     // With no comma, substr(0, npos) is the whole text: "10" sets steps to 10 and
                     // leaves rowSteps unset. "10,5" sets 10 and 5, each checked against maxSteps.
                     line.options.steps = numberIn(name, value.substr(0, comma), 1, maxSteps);
                     if (comma != std::string::npos) line.options.rowSteps = numberIn(name, value.substr(comma + 1), 1, maxSteps);
                   }});
  table.push_back({{"--grid"}, Batches, Prefix, "FIELD=FROM..TO[xFIELD=FROM..TO]", sweepBeginnings(), "",
                   {{"", "one contact sheet (--png, --svg or --pdf) of every combination:\n"
                         "the first field's --steps values across, the second's down (× or x between\n"
                         "them; one field, one row), each cell captioned with its values and the axes\n"
                         "with the fields' names; the sheet keeps each cell's values for --cell"}},
                   [](CommandLine& line, const std::string&, const std::string& value) {
                     const auto grid = parseGrid(value);
                     if (!grid)
                       throw UsageError("--grid takes FIELD=FROM..TO or FIELD=FROM..TO×FIELD=FROM..TO of two fields "
                                        "(ratio=90000..99000xcount=50..200)");
                     // The handler keeps only a grid parseGrid accepted. An empty result is
                     // refused with an example.
                     line.options.grid = *grid;
                   }});
  table.push_back({{"--cell-size"}, Batches, Text, "PIXELS", {}, "",
                   {{"", "a grid's cells this many pixels a side, each the picture --size PIXELS draws\n(" +
                             range(ContactSheet::minCellSize, ContactSheet::maxCellSize) + ", default " +
                             std::to_string(ContactSheet::defaultCellSize) + ")"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     line.options.cellSize = numberIn(name, value, ContactSheet::minCellSize, ContactSheet::maxCellSize);
                   }});
  table.push_back({{"--jobs"}, Batches, Text, "N", {}, "",
                   {{"", "the pictures of a batch, a sweep or a grid drawn at once (" + range(1, maxJobs) +
                             ", default\nthe processors)"}},
                   [](CommandLine& line, const std::string& name, const std::string& value) {
                     // Left unset, main uses the processor count, and at least 1.
                     line.options.jobs = numberIn(name, value, 1, maxJobs);
                   }});

  // "--help" comes first, so the usage line shows that name.
  table.push_back({{"--help", "-h"}, Program, None, "", {}, "", {},
                   [](CommandLine& line, const std::string&, const std::string&) { line.options.help = true; }});
  table.push_back({{"--version"}, Program, None, "", {}, "", {},
                   [](CommandLine& line, const std::string&, const std::string&) { line.options.version = true; }});

  // Built last, once every entry exists: a Choice's empty argument becomes its words joined by
  // "|". --numbers shows "on|off" and --edges "sharp|smooth".
  for (OptionInfo& option : table)
    if (option.kind == Choice)
      for (const std::string& word : option.words) option.argument += (option.argument.empty() ? "" : "|") + word;
  return table;
}

}  // namespace

const std::vector<OptionInfo>& optionTable() {
  // Built once, on the first call, even when several threads call at once. Every later caller
  // shares this one table.
  static const std::vector<OptionInfo> table = makeTable();
  return table;
}

// Searches every name of every option in table order and returns the first match, or nullptr for
// an unknown name. shownOption in the help dereferences the result at once, so the names it asks
// for must be in the table.
const OptionInfo* optionNamed(const std::string& name) {
  for (const OptionInfo& option : optionTable())
    if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
  return nullptr;
}

}  // namespace goldspiral
