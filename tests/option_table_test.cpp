// The renderer's option table against what else names its options: the bash completion and the
// man page, written by hand, and --help, made from the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "cli/option_table.h"

namespace goldspiral::testing {
namespace {

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(GOLDSPIRAL_PACKAGING) + "/" + name);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::set<std::string> setOf(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

// The names in `names` that are not in `others`, for a message.
std::string without(const std::set<std::string>& names, const std::set<std::string>& others) {
  std::string text;
  for (const std::string& name : names)
    if (!others.count(name)) text += " " + name;
  return text;
}

std::set<std::string> tableNames() {
  std::set<std::string> names;
  for (const OptionInfo& option : optionTable()) names.insert(option.names.begin(), option.names.end());
  return names;
}

// What the completion does after one of an option's names: offers files of these extensions,
// offers these words, or offers nothing (a text).
struct Completion {
  enum class Kind { Files, Words, Nothing } kind;
  std::vector<std::string> words;
};

struct BashCompletion {
  std::vector<std::string> options;                // offered where no option asks for a value
  std::map<std::string, Completion> afterName;     // by the option name it follows
  std::map<std::string, int> clausesNaming;        // how many case clauses name each name
};

// The completion's case clauses ("-o|--output) … ;;") and the words it offers after them.
BashCompletion readCompletion(const std::string& script) {
  BashCompletion completion;
  const std::size_t caseAt = script.find("case $prev in"), esacAt = script.find("esac");
  EXPECT_NE(caseAt, std::string::npos);
  EXPECT_NE(esacAt, std::string::npos);
  const auto quotedWords = [](const std::string& text) {
    const std::size_t at = text.find("compgen -W \"");
    if (at == std::string::npos) return std::optional<std::vector<std::string>>();
    const std::size_t start = at + 12;
    return std::optional(wordsOf(text.substr(start, text.find('"', start) - start)));
  };
  const std::string clauses = script.substr(caseAt + 13, esacAt - caseAt - 13);
  for (std::size_t at = 0, end; (end = clauses.find(";;", at)) != std::string::npos; at = end + 2) {
    const std::string clause = clauses.substr(at, end - at);
    const std::size_t paren = clause.find(')');
    std::string pattern = clause.substr(0, paren);
    pattern.erase(0, pattern.find_first_not_of(" \n"));
    const std::string body = clause.substr(paren + 1);
    Completion what{Completion::Kind::Nothing, {}};
    if (const std::size_t files = body.find("_goldspiral_render_files "); files != std::string::npos) {
      const std::size_t start = files + 25;
      what = {Completion::Kind::Files, wordsOf(body.substr(start, body.find(';', start) - start))};
    } else if (const auto words = quotedWords(body)) {
      what = {Completion::Kind::Words, *words};
    } else {
      EXPECT_EQ(wordsOf(body), std::vector<std::string>{"return"}) << "an unknown completion after " << pattern;
    }
    std::istringstream names(pattern);
    for (std::string name; std::getline(names, name, '|');) {
      completion.afterName[name] = what;
      ++completion.clausesNaming[name];
    }
  }
  const auto offered = quotedWords(script.substr(esacAt));
  EXPECT_TRUE(offered) << "no words offered after the case clauses";
  if (offered) completion.options = *offered;
  return completion;
}

TEST(OptionTable, TheCompletionOffersEveryOptionAndNoOther) {
  const BashCompletion completion = readCompletion(fileText("goldspiral-render.bash"));
  EXPECT_EQ(without(tableNames(), setOf(completion.options)), "") << "options the completion does not offer";
  EXPECT_EQ(without(setOf(completion.options), tableNames()), "") << "words the completion offers that are no options";
  EXPECT_EQ(setOf(completion.options).size(), completion.options.size()) << "an option offered twice";
}

TEST(OptionTable, TheCompletionCompletesEachValueAsTheTableSays) {
  const BashCompletion completion = readCompletion(fileText("goldspiral-render.bash"));
  for (const auto& [name, count] : completion.clausesNaming) {
    EXPECT_NE(optionNamed(name), nullptr) << "the completion names " << name << ", which is no option";
    EXPECT_EQ(count, 1) << name << " in more than one case clause";
  }
  for (const OptionInfo& option : optionTable())
    for (const std::string& name : option.names) {
      const auto found = completion.afterName.find(name);
      if (option.kind == ValueKind::None) {
        EXPECT_EQ(found, completion.afterName.end()) << name << " takes no value, yet the completion completes one";
        continue;
      }
      ASSERT_NE(found, completion.afterName.end()) << "the completion does not know that " << name << " takes a value";
      const Completion& what = found->second;
      switch (option.kind) {
        case ValueKind::File:
          EXPECT_EQ(what.kind, Completion::Kind::Files) << name;
          EXPECT_EQ(setOf(what.words), setOf(option.words)) << "the extensions after " << name;
          break;
        case ValueKind::Choice:
        case ValueKind::Prefix:
          EXPECT_EQ(what.kind, Completion::Kind::Words) << name;
          EXPECT_EQ(setOf(what.words), setOf(option.words)) << "the words after " << name;
          break;
        default:
          EXPECT_EQ(what.kind, Completion::Kind::Nothing) << name;
      }
    }
}

// Roff as read: escapes of dashes made dashes, font changes dropped.
std::string unescaped(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// Every option has an entry in the man page's OPTIONS, headed by its names, each with its value
// as the table names it (a Choice's words, "on|off"); an entry may head several options, and a
// name with no value before another name of the same option shares that one's (-o, --output FILE).
TEST(OptionTable, TheManPageDescribesEveryOption) {
  const std::string page = fileText("goldspiral-render.1");
  const std::size_t start = page.find("\n.SH OPTIONS\n"), end = page.find("\n.SH ", start + 1);
  ASSERT_NE(start, std::string::npos);
  std::istringstream section(page.substr(start, end - start));
  std::set<std::string> described;
  for (std::string line; std::getline(section, line);) {
    if (line != ".TP") continue;
    std::string head;
    std::getline(section, head);
    head = unescaped(head);
    std::vector<std::pair<std::string, std::string>> parts;  // name, value
    for (std::size_t at = 0; at <= head.size();) {
      const std::size_t comma = std::min(head.find(", ", at), head.size());
      const std::string part = head.substr(at, comma - at);
      const std::size_t space = part.find(' ');
      parts.emplace_back(part.substr(0, space), space == std::string::npos ? "" : part.substr(space + 1));
      at = comma + 2;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto& [name, value] = parts[i];
      const OptionInfo* option = optionNamed(name);
      if (option == nullptr) {
        ADD_FAILURE() << "the man page describes " << name << ", which is no option";
        continue;
      }
      described.insert(name);
      if (option->kind == ValueKind::None) {
        EXPECT_EQ(value, "") << name << " takes no value";
      } else if (value.empty()) {
        EXPECT_TRUE(i + 1 < parts.size() && optionNamed(parts[i + 1].first) == option) << name << " without its value";
      } else {
        std::set<std::string> values = {option->argument};
        for (const OptionHelp& help : option->help)
          if (!help.value.empty() && option->kind != ValueKind::Choice) values.insert(help.value);
        EXPECT_TRUE(values.count(value)) << name << " " << value << " in the man page, " << option->argument << " in the table";
      }
    }
  }
  EXPECT_EQ(without(tableNames(), described), "") << "options the man page does not describe";
}

// Every option the man page names anywhere (its synopsis, its prose) is one the table has.
TEST(OptionTable, TheManPageNamesNoOtherOption) {
  const std::string page = fileText("goldspiral-render.1");
  const std::regex bold(R"(\\fB(\\-[^\\]*(?:\\-[^\\]*)*)\\f)");
  std::set<std::string> named;
  for (std::sregex_iterator it(page.begin(), page.end(), bold), none; it != none; ++it) {
    const std::string text = unescaped((*it)[1].str());
    const std::string name = text.substr(0, text.find_first_not_of("-abcdefghijklmnopqrstuvwxyz0123456789"));
    if (name.find_first_not_of('-') == std::string::npos) continue;  // "-", standard output
    named.insert(name);
    EXPECT_NE(optionNamed(name), nullptr) << "the man page names " << name << ", which is no option";
  }
  EXPECT_TRUE(named.count("--from") && named.count("--video")) << "the page's options were not found";
}

// --help shows every option (by the name the usage gives it), and its prose names no other.
TEST(OptionTable, HelpShowsEveryOptionAndNoOther) {
  const std::string help = helpText();
  std::set<std::string> shown;
  const std::regex option(R"((?:^|[\s\[,])(--?[a-z][a-z0-9-]*))");
  for (std::sregex_iterator it(help.begin(), help.end(), option), none; it != none; ++it) shown.insert((*it)[1].str());
  std::set<std::string> usageNames;
  for (const OptionInfo& option : optionTable()) usageNames.insert(option.names[0]);
  for (const std::string& name : usageNames) EXPECT_TRUE(shown.count(name)) << "--help does not show " << name;
  for (const std::string& name : shown) EXPECT_NE(optionNamed(name), nullptr) << "--help names " << name << ", which is no option";
}

}  // namespace
}  // namespace goldspiral::testing
