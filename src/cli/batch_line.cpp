// Splitting a batch's line into words, and filling the output names' templates.
#include "cli/batch_line.h"

#include "cli/options.h"
#include "drawing/fields.h"
#include "errors/shown_text.h"

namespace goldspiral {

// Walks the line once, gathering bytes into `word`; a blank ends it only when a word was begun, so
// runs of blanks give no empty words but '' gives one.
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word begun, perhaps empty (''), whose end is the next blank
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == '\\') {
      if (++i == line.size()) throw UsageError("the line ends in a backslash");
      if (line[i] != '\n') word += line[i];
      inWord = true;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) throw UsageError("a single quote is not closed");
      // The bytes between the quotes are appended as they are, blanks included: 'a b' adds "a b"
      // to the word.
      word.append(line.substr(i + 1, end - i - 1));
      i = end;
      inWord = true;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) throw UsageError("a double quote is not closed");
        if (line[i] == '"') break;
        // Inside double quotes a backslash escapes only these five bytes; before any other, as in
        // "a\nb", the backslash itself is kept.
        if (line[i] == '\\' && i + 1 < line.size() && std::string_view("\"\\$`\n").find(line[i + 1]) != std::string_view::npos) {
          if (line[++i] != '\n') word += line[i];
        } else {
          word += line[i];
        }
      }
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to push it.
  if (inWord) words.push_back(word);
  return words;
}

std::string filledName(const std::string& name, const Recipe& recipe) {
  std::string filled;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A doubled brace is one literal brace: "{{x}}" becomes "{x}".
    if ((c == '{' || c == '}') && i + 1 < name.size() && name[i + 1] == c) {
      filled += c;
      ++i;
      continue;
    }
    if (c == '}') throw UsageError("a } with no { in the name " + oneLine(name, shownValueLength));
    if (c != '{') {
      filled += c;
      continue;
    }
    const std::size_t end = name.find('}', i);
    if (end == std::string::npos) throw UsageError("a { is not closed in the name " + oneLine(name, shownValueLength));
    // The entry is the text up to the first } after the {: in "spiral-{ratio}.png" it is "ratio".
    const std::string entry = name.substr(i + 1, end - i - 1);
    const FieldInfo* found = nullptr;
    for (const FieldInfo& info : fieldTable)
      if (entry == info.entry) found = &info;
    if (found == nullptr)
      throw UsageError("{" + oneLine(entry, shownValueLength) + "} in a name is no field (count, ratio, x0, color.red …)");
    filled += recipe.fields[found->field];
    i = end;
  }
  return filled;
}

}  // namespace goldspiral
