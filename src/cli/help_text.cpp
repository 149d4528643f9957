// --help: the usage, then each section of the option table with the prose that introduces it.
#include "cli/help_text.h"

#include <sstream>
#include <vector>

#include "cli/option_table.h"

namespace goldspiral {
namespace {

// Plain text, not strings: nothing is allocated before main, where running out of memory could
// not be told.
constexpr std::string_view usageWord = "usage: ", program = "goldspiral-render ";

// The words on lines of at most width characters (ASCII only), the first line after `first`,
// the others after `indent`.
std::string wrapped(const std::vector<std::string>& words, const std::string& first, const std::string& indent,
                    std::size_t width) {
  std::string text, line = first;
  bool empty = true;
  for (const std::string& word : words) {
    if (!empty && line.size() + 1 + word.size() > width) {
      text += line + '\n';
      line = indent;
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
  }
  return text + line + '\n';
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// An option's first name and its value's: "--batch FILE".
std::string shownOption(const std::string& name) {
  const OptionInfo& option = *optionNamed(name);
  return option.names[0] + (option.kind == ValueKind::None ? "" : " " + option.argument);
}

std::string usage() {
  std::vector<std::string> picture, alone;
  for (const OptionInfo& option : optionTable()) {
    const std::string shown = option.names[0] + (option.kind == ValueKind::None ? "" : " " + option.argument);
    if (option.section == OptionSection::Recipe || option.section == OptionSection::Outputs)
      picture.push_back("[" + shown + "]");
    else if (option.section == OptionSection::Program)
      alone.push_back(shown);
  }
  std::string others;
  for (const std::string& shown : alone) others += (others.empty() ? "" : " | ") + shown;
  // The first form's lines end by column 92.
  const std::string first = std::string(usageWord) + std::string(program);
  const std::string indent(usageWord.size(), ' ');
  return wrapped(picture, first, std::string(first.size(), ' '), 92) + indent + std::string(program) +
         shownOption("--batch") + " [" + shownOption("--jobs") + "]\n" + indent + std::string(program) + "[options] " +
         shownOption("--sweep") + "... " + shownOption("--steps") + " [" + shownOption("--jobs") + "] outputs\n" + indent +
         std::string(program) + "[options] " + shownOption("--grid") + " " + shownOption("--steps") + " [" +
         shownOption("--cell-size") + "] [" + shownOption("--jobs") + "] outputs\n" + indent + std::string(program) + others +
         '\n';
}

// How a value is read, and the defaults of the options that have them, from the table.
std::string fieldProse() {
  std::vector<std::string> words = wordsOf(
      "Each T (and each of R, G, B) is read like a field of the window: decimal, or hex after $, x or 0x. "
      "Write --x0=T for a text that begins with \"--\" or is empty. Defaults are the window's:");
  for (const OptionInfo& option : optionTable())
    if (!option.defaultValue.empty()) words.push_back(option.names[0] + " " + option.defaultValue);
  words.back() += '.';
  return wrapped(words, "", "", 88);
}

// The section's options, each help line's text starting at `column`, or two spaces after a
// longer head; the text's own line breaks start again at the column.
std::string entries(OptionSection section, std::size_t column) {
  std::string text;
  for (const OptionInfo& option : optionTable()) {
    if (option.section != section) continue;
    std::string names;
    for (const std::string& name : option.names) names += (names.empty() ? "" : ", ") + name;
    for (const OptionHelp& help : option.help) {
      std::string line = "  " + names;
      if (option.kind != ValueKind::None) line += " " + (help.value.empty() ? option.argument : help.value);
      line += line.size() + 2 <= column ? std::string(column - line.size(), ' ') : "  ";
      for (const char c : help.text) line += c == '\n' ? '\n' + std::string(column, ' ') : std::string(1, c);
      text += line + '\n';
    }
  }
  return text;
}

std::string makeHelp() {
  return usage() + "\n" +
         "Draws the golden-angle spiral of the goldspiral window from the same field texts.\n" + fieldProse() +
         entries(OptionSection::Recipe, 15) +
         "\n"
         "Outputs (any together; the drawing runs once, and each file is written whole or not at\n"
         "all: none is put in place unless every one could be written). FILE \"-\" is standard\n"
         "output, for one output at most.\n" +
         entries(OptionSection::Outputs, 21) +
         "\n"
         "Animations (written alone; every frame is the still picture of its own fields):\n" +
         entries(OptionSection::Animations, 21) +
         "\n"
         "Batches, sweeps and contact sheets (one process, many pictures; one that fails is\n"
         "reported by its line or its values and the others go on). Output names may hold field\n"
         "values: spiral-{count}-{ratio}.png.\n" +
         entries(OptionSection::Batches, 21) +
         "\n"
         "Examples:\n"
         "  goldspiral-render -o spiral.bmp --png spiral.png\n"
         "  goldspiral-render --count 500 --ratio 99000 --numbers off --svg spiral.svg\n"
         "  goldspiral-render --from spiral.png --count 300 --png more.png\n"
         "  goldspiral-render --png - | display\n"
         "  goldspiral-render --sweep ratio=90000..99000 --steps 10 --png ratio-{ratio}.png\n"
         "  goldspiral-render --grid ratio=90000..99000xcount=50..200 --steps 10,5 --png sheet.png\n"
         "  goldspiral-render --from sheet.png --cell 2,3 --png cell.png\n"
         "  seq 100 300 | sed 's/.*/--count & --png n-{count}.png/' | goldspiral-render --batch -\n"
         "\n"
         "Exit status: 0 drawn, 1 the drawing or a file failed (message on standard error),\n"
         "or a line of a batch did, 2 the command line is misused.\n";
}

}  // namespace

const std::string& helpText() {
  static const std::string text = makeHelp();
  return text;
}

}  // namespace goldspiral
