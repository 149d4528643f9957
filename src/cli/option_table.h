// The renderer's options, each once: the parser reads them, --help is made from them, and a test
// holds the bash completion and the man page to them.
#pragma once

#include <string>
#include <vector>

namespace goldspiral {

struct CommandLine;

// Where --help lists an option: the first two sections make the usage's first form.
enum class OptionSection {
  Recipe,      // the fields, the numbering and --from
  Outputs,     // the files and the trace, and what they are drawn at
  Animations,  // a video, written alone
  Batches,     // many pictures in one run
  Program,     // --help and --version, a form of the usage of their own
};

// What an option takes after its name.
enum class ValueKind {
  None,    // nothing: a switch, never written with "="
  Text,    // a text its handler reads: --x0 T, --size PIXELS
  Choice,  // one of its words: --numbers on|off
  Prefix,  // a text that begins as one of its words does, which the completion offers: --animate
  File,    // a file's name, never empty; its words are the extensions of the kinds it reads or writes
};

// One line of an option in --help: the value shown after its names (the option's argument where
// empty) and what it does, broken where --help breaks it.
struct OptionHelp {
  std::string value;
  std::string text;
};

// Handles the option as typed (name) with a value its kind allows; throws UsageError on one it
// does not take.
using OptionHandler = void (*)(CommandLine& line, const std::string& name, const std::string& value);

struct OptionInfo {
  std::vector<std::string> names;  // the first is the one the usage shows: -o, --output
  OptionSection section;
  ValueKind kind;
  std::string argument;            // the value's name (FILE, T, R,G,B); a Choice's words joined by |
  std::vector<std::string> words;  // a Choice's values, a Prefix's beginnings, a File's extensions
  std::string defaultValue;        // the default the usage's prose gives, where it gives one
  std::vector<OptionHelp> help;    // none for an option the usage's prose describes
  OptionHandler handle;
};

// In the order the usage and --help show them.
const std::vector<OptionInfo>& optionTable();
// The option one of whose names is name; nothing for an unknown name.
const OptionInfo* optionNamed(const std::string& name);

}  // namespace goldspiral
