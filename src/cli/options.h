// The renderer's command line: field texts by option, outputs, and the switches.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "motion/animation.h"
#include "canvas/edges.h"
#include "drawing/output_limits.h"
#include "output/output_request.h"
#include "recipe/recipe_text.h"
#include "sheet/grid.h"

namespace goldspiral {

struct RenderOptions {
  Recipe recipe;          // the window's defaults, then --from and the options in order
  // The files to write, in the order of the table of kinds, one of each kind (the last one
  // named); "-" is standard output. A video's joins them once the command line is checked.
  std::vector<Output> outputs;
  void setOutput(OutputKind kind, const std::string& path);
  int size = 800;               // the raster outputs' side in pixels
  int dpi = defaultDpi;                 // pixels per inch: PNG resolution, and the vector outputs' physical size
  bool physicalSize = false;    // --size or --dpi given: the SVG states its size in millimetres
  bool sizeOption = false;      // --size given
  // An animation: --animate or --animate-to (or --from a video) and --video; --frames, --fps
  // and --hold, given in any order, change it.
  std::optional<Animation> animation;
  std::string videoPath;  // --video as given: its kind comes from its name
  std::optional<int> frames, fps, holdMilliseconds;
  bool animateOption = false;  // --animate or --animate-to given (not only a video's --from)
  bool svgOutlines = false;  // numbers as glyph outlines instead of text
  std::string batchPath;      // --batch: a file of command lines, "-" standard input
  std::optional<int> jobs;    // --jobs: the drawing threads of a batch (the processors by default)
  std::vector<Animation> sweeps;  // --sweep: each a field over --steps values, every combination a picture
  std::optional<int> steps;
  std::optional<int> rowSteps;  // --steps C,R: a grid's rows
  std::optional<Grid> grid;     // --grid: a contact sheet of every combination
  std::optional<int> cellSize;  // --cell-size: a sheet's cells
  bool trace = false;
  bool help = false;
  bool version = false;
};

// What the pipeline is asked for by the options: their recipe, size, outputs and animation.
OutputRequest requestOf(const RenderOptions& options);

// A command line that cannot be read; its message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One change to the recipe or the animation, kept in the order the command line gives them: a
// --from replaces the recipe the options before it made, and the ones after it change its.
struct RecipeChange {
  enum class Kind {
    ReadFrom,      // --from: a picture's recipe, or a video's recipe and animation
    TweenTo,       // --animate-to: every field tweened to the recipe of the file
    SetField,      // one field's text
    SetNumbered,   // --numbers
    SetAnimation,  // --animate
    SetStyle,      // a part of the style (part) from its text: --circle-colors, --arms, …
    ReadPalette,   // --circle-colors palette:FILE: the list of a GIMP palette
    SetEdges,      // --edges
  };
  // The parts of the style an option sets.
  enum class StylePart { Circles, Arms, Numbers, Background };
  Kind kind = Kind::SetField;
  std::string text;  // the file's name, or the field's text
  Field field = Field::X0;
  bool numbered = true;
  StylePart part = StylePart::Circles;
  Animation animation;
  Edges edges = Edges::Sharp;
  int row = 0, column = 0;  // --cell after --from: the recipe of this cell of a contact sheet
  bool operator==(const RecipeChange&) const = default;

  static RecipeChange readFrom(const std::string& path) { return of(Kind::ReadFrom, path); }
  static RecipeChange tweenTo(const std::string& path) { return of(Kind::TweenTo, path); }
  static RecipeChange setField(Field field, const std::string& text) {
    RecipeChange change = of(Kind::SetField, text);
    change.field = field;
    return change;
  }
  static RecipeChange setNumbered(bool numbered) {
    RecipeChange change = of(Kind::SetNumbered, "");
    change.numbered = numbered;
    return change;
  }
  static RecipeChange setStyle(StylePart part, const std::string& text) {
    RecipeChange change = of(Kind::SetStyle, text);
    change.part = part;
    return change;
  }
  static RecipeChange readPalette(const std::string& path) { return of(Kind::ReadPalette, path); }
  static RecipeChange setEdges(Edges edges) {
    RecipeChange change = of(Kind::SetEdges, "");
    change.edges = edges;
    return change;
  }
  static RecipeChange setAnimation(const Animation& animation) {
    RecipeChange change = of(Kind::SetAnimation, "");
    change.animation = animation;
    return change;
  }

 private:
  static RecipeChange of(Kind kind, const std::string& text) {
    RecipeChange change;
    change.kind = kind;
    change.text = text;
    return change;
  }
};

// What a command line asks for, read without opening a file.
struct CommandLine {
  RenderOptions options;  // all but the recipe and the animation, which the changes make
  std::vector<RecipeChange> changes;
  // The first misuse: reading stopped there, so every change above came before it.
  std::optional<UsageError> misuse;
};

// Reads the arguments after the program name. Touches no file and throws nothing of its own: a
// misused command line is kept as its misuse.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The run a command line asks for: its changes made in order, reading the files they name, then
// the whole checked. A file that cannot be read or holds no recipe throws its UserError and a
// misuse a UsageError, whichever comes first on the command line.
RenderOptions resolveCommandLine(const CommandLine& line);

}  // namespace goldspiral
