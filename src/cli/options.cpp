// The renderer's command line read through the option table, and the run it asks for: the
// files it names read in its order, and the whole checked.
#include "cli/options.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/option_table.h"
#include "errors/shown_text.h"
#include "output/output_kinds.h"
#include "motion/video_format.h"
#include "recipe/palette_file.h"
#include "recipe/recipe_file.h"
#include "drawing/style_text.h"
#include "files/safe_writer.h"
#include "recipe/sheet_recipes.h"
#include "sheet/contact_sheet.h"

namespace goldspiral {

// Keeps outputs sorted by kind, with at most one of each kind: place is the first output whose
// kind is not below kind. If that output has the same kind, its path is replaced, so the last one
// named wins. Otherwise the new output is inserted before it. For kinds A < B < C, setting B on
// {A, C} gives {A, B, C}.
void RenderOptions::setOutput(OutputKind kind, const std::string& path) {
  const auto place = std::find_if(outputs.begin(), outputs.end(), [&](const Output& output) { return output.kind >= kind; });
  if (place != outputs.end() && place->kind == kind) place->path = path;
  else outputs.insert(place, {kind, path});
}

// Copies only what the pipeline draws from. The trace, the batch, the sweeps and the grid stay in
// the options. After checkAnimation, outputs holds a video's single output.
OutputRequest requestOf(const RenderOptions& options) {
  return {.recipe = options.recipe,
          .size = options.size,
          .dpi = options.dpi,
          .outputs = options.outputs,
          .svgStatesSize = options.physicalSize,
          .svgOutlines = options.svgOutlines,
          .animation = options.animation};
}

namespace {

// The options that name a still output; messages name each kind by its first.
const char* optionOf(OutputKind kind) {
  // Any kind not listed falls to the default and is named --video. Those are the kinds
  // checkAnimation gives a video's output.
  switch (kind) {
    case OutputKind::Bmp: return "-o";
    case OutputKind::Png: return "--png";
    case OutputKind::Svg: return "--svg";
    case OutputKind::Pdf: return "--pdf";
    case OutputKind::Dxf: return "--dxf";
    default: return "--video";
  }
}

// Two outputs may not name one file, and only one may be standard output.
void checkOutputs(const RenderOptions& options) {
  // The option is paired with each path so that the messages below can name the option the user
  // typed.
  std::vector<std::pair<std::string, std::string>> outputs;  // option, path
  for (const Output& output : options.outputs) outputs.emplace_back(optionOf(output.kind), output.path);
  // Only reached when there is no --video, because resolveCommandLine skips this check for a video
  // run.
  if (outputs.empty() && !options.trace)
    throw UsageError("nothing to do: add an output (-o FILE, --png FILE, --svg FILE, --pdf FILE or --dxf FILE) or --trace");
  for (const Output& output : options.outputs) {
    // Each kind has its own largest side, and --size must fit every output written.
    const OutputKindInfo& info = infoOf(output.kind);
    if (options.size > info.maxSize)
      throw UsageError("--size " + std::to_string(options.size) + " is too large for a " + info.name + " (a " + info.name +
                       " file holds at most " + std::to_string(info.maxSize) + " pixels a side)");
  }
  namespace fs = std::filesystem;
  // One file under two names (a hard link, a symbolic link to it, a path through ..) is one
  // file: the same device and inode, or for a new file the same folder and name.
  const auto same = [](const std::string& a, const std::string& b) {
    // "-" is standard output, not a file on disk, so it only matches another "-".
    if (a == "-" || b == "-") return a == b;
    // When both paths give an identity, that comparison decides. Per the comment above, that is
    // the case for files that already exist.
    const auto first = identityOf(a), second = identityOf(b);
    if (first && second) return *first == *second;
    std::error_code ignored;
    // For a file not yet made, the absolute path is resolved as far as it exists, with ".." taken
    // out. Errors go to ignored, so nothing is thrown here.
    return fs::weakly_canonical(fs::absolute(a), ignored) == fs::weakly_canonical(fs::absolute(b), ignored);
  };
  // Each pair is compared once (j above i). Both loops run over the outputs, which hold at most
  // one of each kind.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // The trace is written to standard output, so it cannot share it with an output named "-".
    if (outputs[i].second == "-" && options.trace)
      throw UsageError(outputs[i].first + " - and --trace would both write to standard output");
    // same is true with a "-" only when both paths are "-". That is why the message for that case
    // needs only to look at outputs[i].
    for (std::size_t j = i + 1; j < outputs.size(); ++j)
      if (same(outputs[i].second, outputs[j].second))
        throw UsageError(outputs[i].second == "-" ? "only one output may be standard output (-)"
                                                  : outputs[i].first + " and " + outputs[j].first + " name the same file " +
                                                        outputs[i].second);
  }
}

// The style's text for one part, checked when the option was read.
void setStylePart(Style& style, RecipeChange::StylePart part, const std::string& text) {
  // No text is checked here. It is read as the option's check left it.
  switch (part) {
    case RecipeChange::StylePart::Circles: setCircleColours(style, text); break;
    case RecipeChange::StylePart::Arms: style.arms = std::stoi(text); break;
    case RecipeChange::StylePart::Numbers:
      // Any text other than "contrast" picks the field's colours.
      style.numbers = text == "contrast" ? NumberColours::Contrast : NumberColours::Field;
      break;
    case RecipeChange::StylePart::Background:
      // Any text other than "none" keeps a background drawn from the field.
      style.background = text == "none" ? Backgrounds::None : Backgrounds::Field;
      break;
  }
}

// A BMP and an MP4 video hold no transparency: a style without a background is refused for them.
void checkTransparency(const RenderOptions& options) {
  // Only a style with no background can clash with these kinds.
  if (options.recipe.style.background != Backgrounds::None) return;
  for (const Output& output : options.outputs)
    if (output.kind == OutputKind::Bmp)
      throw UsageError(std::string(optionOf(output.kind)) +
                       ": a BMP cannot be transparent; give --background R,G,B, or write a PNG for --background none");
  // videoFormatOf gives an empty optional for an unknown extension, which never equals Mp4. Such a
  // name passes here and checkAnimation refuses it. This check runs first, so an MP4 with
  // --background none is reported before the video's other misuses.
  if (!options.videoPath.empty() && videoFormatOf(options.videoPath) == VideoFormat::Mp4)
    throw UsageError("--video " + shownValue(options.videoPath) +
                     ": an MP4 video cannot be transparent; give --background R,G,B, or write .webm, .gif or .png for "
                     "--background none");
}

// A video is written alone, from an animation; --frames, --fps and --hold change that animation.
void checkAnimation(RenderOptions& options) {
  // A value given as 0 still counts as given, because these are optionals.
  const bool tuned = options.frames || options.fps || options.holdMilliseconds;
  // With no --video, an animation that came only from --from of a video is allowed. animateOption
  // is false for it, and the picture outputs draw its recipe.
  if (options.videoPath.empty()) {
    if (options.animateOption) throw UsageError("--animate and --animate-to make a video: add --video FILE");
    if (tuned) throw UsageError("--frames, --fps and --hold change an animation: add --video FILE");
    return;
  }
  // The animation may come from --animate, --animate-to or a video named by --from.
  if (!options.animation) throw UsageError("--video needs an animation: --animate count, --animate FIELD=FROM..TO or --animate-to FILE");
  // This is why checkOutputs is skipped when videoPath is set: a video run has no other outputs to
  // compare.
  if (!options.outputs.empty() || options.trace)
    throw UsageError("--video is written alone: draw the pictures and the trace in another run");
  // The format is read from the extension, which "-" does not have.
  if (options.videoPath == "-") throw UsageError("--video needs a file (its type comes from its name)");
  const auto format = videoFormatOf(options.videoPath);
  if (!format) throw UsageError("--video " + options.videoPath + ": the name must end in .webm, .mp4, .gif or .png");
  if (options.size > maxVideoSize)
    throw UsageError("--size " + std::to_string(options.size) + " is too large for a video (at most " +
                     std::to_string(maxVideoSize) + " pixels a side)");
  // For example, --size 801 with a .webm file is refused.
  if (needsEvenSize(*format) && options.size % 2 != 0)
    throw UsageError("--size " + std::to_string(options.size) + " is odd: a .webm or .mp4 video needs an even size");
  // All changes have been made by now, so these settings apply even when --frames comes before
  // --animate on the command line.
  if (options.frames) options.animation->frames = *options.frames;
  if (options.fps) options.animation->fps = *options.fps;
  if (options.holdMilliseconds) options.animation->holdMilliseconds = *options.holdMilliseconds;
  // The video becomes the run's only output, in the kind that matches its format, so that
  // requestOf carries it.
  options.outputs = {{outputKindOf(*format), options.videoPath}};
}

// The recipe of a picture or video; a contact sheet, which holds none of its own, is a misuse
// without --cell.
FoundRecipe fromPictureOrSheet(const std::string& path) {
  // A file that is neither a picture, a video nor a sheet rethrows its first RecipeError. Any
  // UserError from reading it as a sheet is dropped.
  try {
    return readRecipeOrAnimationFile(path);
  } catch (const RecipeError&) {
    std::optional<SheetRecipes> sheet;
    try {
      sheet = readSheetFile(path);
    } catch (const UserError&) {
    }
    if (!sheet) throw;
    throw UsageError("--from " + shownValue(path) + " is a contact sheet of " + std::to_string(sheet->rows) + " x " +
                     std::to_string(sheet->columns) + " cells: pick one with --cell R,C after it");
  }
}

// A contact sheet: its steps, PNG, SVG or PDF outputs of a sheet with room for its cells, no
// picture option of another run.
void checkGrid(RenderOptions& options) {
  // The checks run in this order, so the first misuse in it is the one reported.
  if (!options.sweeps.empty()) throw UsageError("--grid and --sweep are two runs: a grid is one sheet, a sweep many pictures");
  if (!options.steps) throw UsageError("--grid needs --steps C or C,R, the values of each of its fields");
  if (options.trace || !options.videoPath.empty() || options.animateOption)
    throw UsageError("--grid writes a contact sheet: draw the trace and the video in another run");
  // Only called when options.grid is set.
  Grid& grid = *options.grid;
  if (!grid.rows && options.rowSteps) throw UsageError("--steps C,R counts two fields' values: the grid sweeps one");
  grid.columnSteps = *options.steps;
  // --steps 5 on a grid with rows gives 5 x 5. --steps 5,3 gives 5 columns and 3 rows. A grid
  // without rows always has 1 row.
  grid.rowSteps = grid.rows ? options.rowSteps.value_or(*options.steps) : 1;
  if (grid.columnSteps > Grid::maxSteps || grid.rowSteps > Grid::maxSteps)
    throw UsageError("--steps: a grid takes at most " + std::to_string(Grid::maxSteps) + " values a field");
  // sizeOption is tested rather than size, because size always holds a value: 800 when --size is
  // not given.
  if (options.sizeOption)
    throw UsageError("--size is one picture's side: a contact sheet's cells are --cell-size PIXELS");
  if (options.outputs.empty()) throw UsageError("--grid needs an output: --png FILE, --svg FILE or --pdf FILE");
  for (const Output& output : options.outputs)
    if (output.kind != OutputKind::Png && output.kind != OutputKind::Svg && output.kind != OutputKind::Pdf)
      throw UsageError(std::string(optionOf(output.kind)) + ": a contact sheet is written as PNG, SVG or PDF");
  if (options.recipe.style.background == Backgrounds::None)
    throw UsageError("--background none: a contact sheet's cells are drawn on their background; give --background R,G,B");
  // The product is taken in long long so that a large step count times a cell size cannot overflow
  // int. For example, 20 steps at --cell-size 400 gives 8000 across.
  const long long across = static_cast<long long>(grid.columnSteps) * options.cellSize.value_or(ContactSheet::defaultCellSize);
  const long long down = static_cast<long long>(grid.rowSteps) * options.cellSize.value_or(ContactSheet::defaultCellSize);
  if (std::max(across, down) > maxPictureSize)
    throw UsageError("the sheet's cells alone are " + std::to_string(across) + " x " + std::to_string(down) +
                     " pixels, above " + std::to_string(maxPictureSize) + ": take fewer steps or a smaller --cell-size");
}

}  // namespace

// Each argument is looked up as a switch first, by its whole text. Only a UsageError is caught, so
// any other exception a handler throws leaves this function.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (const OptionInfo* option = optionNamed(arg); option != nullptr && option->kind == ValueKind::None) {
        option->handle(line, arg, "");
        continue;
      }
      // Options with a value: "--name=value", or "--name value" with a value not like "--…".
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const OptionInfo* option = optionNamed(name);
      // Before its value is looked for: "--bogus --trace" is an unknown option, not one without a value.
      if (option == nullptr || option->kind == ValueKind::None)
        throw UsageError("unknown option " + oneLine(name, shownValueLength));
      std::string value;
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
      else throw UsageError(name + " needs a value");
      // "--png=" reaches here with an empty value and is refused. A Text option may take an empty
      // value.
      if (option->kind == ValueKind::File && value.empty()) throw UsageError(name + " needs a file name");
      if (option->kind == ValueKind::Choice &&
          std::find(option->words.begin(), option->words.end(), value) == option->words.end()) {
        std::string choices;
        // The words {on, off} give "on or off". The words {a, b, c} give "a, b or c": the last
        // word gets " or " and the ones between get ", ".
        for (std::size_t w = 0; w < option->words.size(); ++w)
          choices += (w == 0 ? "" : w + 1 == option->words.size() ? " or " : ", ") + option->words[w];
        throw UsageError(name + " takes " + choices);
      }
      // The handler is given the name without its "=value", as the option was typed.
      option->handle(line, name, value);
    }
  } catch (const UsageError& e) {
    // Only the first misuse is kept. The arguments after it are never read, but the changes before
    // it stay in line.
    line.misuse = e;
  }
  return line;
}

// The changes are made before line.misuse is thrown. So a file named before the misuse that cannot
// be read throws its own error first, as the header promises.
RenderOptions resolveCommandLine(const CommandLine& line) {
  RenderOptions options = line.options;
  for (const RecipeChange& change : line.changes) {
    switch (change.kind) {
      case RecipeChange::Kind::ReadFrom:
      {
        if (change.row < 0) break;  // a --cell misused, which is thrown below
        // A row above 0 marks --cell after --from. A row of 0 is a plain --from.
        if (change.row > 0) {
          const SheetRecipes sheet = readSheetFile(change.text);
          // A null result means the row or column lies outside the sheet.
          const SheetCell* cell = sheet.cellAt(change.row, change.column);
          if (cell == nullptr)
            throw UsageError("--cell " + std::to_string(change.row) + "," + std::to_string(change.column) + ": the sheet " +
                             shownValue(change.text) + " has " + std::to_string(sheet.rows) + " row" +
                             (sheet.rows == 1 ? "" : "s") + " and " + std::to_string(sheet.columns) + " column" +
                             (sheet.columns == 1 ? "" : "s"));
          // A sheet's cell gives only a recipe, so any earlier animation stays.
          options.recipe = cell->recipe;
          break;
        }
        const FoundRecipe found = fromPictureOrSheet(change.text);
        options.recipe = found.recipe;
        // The animation is replaced only when the file holds one, so an earlier --animate survives
        // a --from of a still picture.
        if (found.animation) options.animation = found.animation;
        break;
      }
      case RecipeChange::Kind::TweenTo: {
        Animation animation;
        animation.kind = Animation::Kind::Tween;
        animation.target = readRecipeFile(change.text);  // a video's first frame's
        // This replaces any animation set before it on the command line.
        options.animation = animation;
        break;
      }
      case RecipeChange::Kind::SetField:
        // A field set after --from overrides that file's value, and a later --from replaces this
        // one.
        options.recipe.fields[change.field] = change.text;
        break;
      case RecipeChange::Kind::SetNumbered:
        options.recipe.numbered = change.numbered;
        break;
      case RecipeChange::Kind::SetAnimation:
        options.animation = change.animation;
        break;
      case RecipeChange::Kind::SetStyle:
        setStylePart(options.recipe.style, change.part, change.text);
        break;
      case RecipeChange::Kind::ReadPalette:
        // A palette also switches the circles to the list's colours.
        options.recipe.style.circles = CircleColours::List;
        options.recipe.style.colours = readPaletteFile(change.text);
        break;
      case RecipeChange::Kind::SetEdges:
        options.recipe.style.edges = change.edges;
        break;
    }
  }
  if (line.misuse) throw *line.misuse;
  // --jobs is not in this list, so it is the only option a batch allows.
  if (!options.batchPath.empty() && (!line.changes.empty() || !options.outputs.empty() || !options.videoPath.empty() ||
                                     options.trace || options.physicalSize || options.svgOutlines))
    throw UsageError("--batch takes only --jobs: its lines hold the pictures' options");
  if (!options.sweeps.empty() && !options.batchPath.empty()) throw UsageError("--sweep is not for --batch: sweep in a run of its own");
  if (options.grid && !options.batchPath.empty()) throw UsageError("--grid is not for --batch: draw the sheet in a run of its own");
  if (options.jobs && options.batchPath.empty() && options.sweeps.empty() && !options.grid)
    throw UsageError("--jobs is the threads of a batch, a sweep or a grid: add --batch FILE, --sweep FIELD=FROM..TO or --grid");
  // A batch returns here. Each of its lines is checked as a command line of its own.
  if (!options.batchPath.empty()) return options;
  if (options.steps && options.sweeps.empty() && !options.grid)
    throw UsageError("--steps counts a sweep's pictures or a grid's cells: add --sweep FIELD=FROM..TO or --grid");
  if (options.cellSize && !options.grid) throw UsageError("--cell-size is the side of a contact sheet's cells: add --grid");
  // checkGrid runs before the --steps C,R check below, and that check needs no grid. For a grid,
  // the two-count form is checked inside checkGrid.
  if (options.grid) checkGrid(options);
  if (options.rowSteps && !options.grid) throw UsageError("--steps C,R counts a grid's columns and rows; a sweep takes --steps N");
  if (!options.sweeps.empty()) {
    if (!options.steps) throw UsageError("--sweep needs --steps N, the pictures of each swept field");
    if (options.trace || !options.videoPath.empty() || options.animateOption)
      throw UsageError("--sweep writes pictures: draw the trace and the video in another run");
  }
  // --help and --version skip these checks, so they work with no output named.
  if (!options.help && !options.version && options.videoPath.empty()) checkOutputs(options);
  if (!options.help && !options.version) checkTransparency(options);
  // Runs last, because it rewrites outputs after checkOutputs and checkTransparency have seen
  // them.
  if (!options.help && !options.version) checkAnimation(options);
  return options;
}

}  // namespace goldspiral
