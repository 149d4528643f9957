// The recipe of a PDF goldspiral wrote, from its document information: the /Keywords string,
// found as a PDF tokenizer finds it, in one pass over the file that keeps no more than one
// string of it.
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recipe/recipe_formats.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

constexpr std::size_t wholeBlock = 1 << 16;

// What each byte is to the tokenizer: white space, a delimiter, or a regular character.
enum ByteClass : std::uint8_t { regular, white, delimiter };
constexpr std::array<std::uint8_t, 256> byteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (const char c : {'\0', '\t', '\n', '\f', '\r', ' '}) classes[static_cast<std::uint8_t>(c)] = white;
  for (const char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) classes[static_cast<std::uint8_t>(c)] = delimiter;
  return classes;
}();
bool isWhite(std::uint8_t c) { return byteClasses[c] == white; }
bool endsName(std::uint8_t c) { return byteClasses[c] != regular; }
int hexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A string's text as the recipe's line would be: UTF-16 (after its byte order mark) of ASCII
// alone turned to bytes, a UTF-8 byte order mark dropped.
std::string plainText(const std::string& s) {
  if (s.size() >= 2 && s[0] == '\xFE' && s[1] == '\xFF') {
    std::string plain;
    for (std::size_t i = 2; i + 1 < s.size(); i += 2) {
      if (s[i] != 0) return s;
      plain += s[i + 1];
    }
    return plain;
  }
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) return s.substr(3);
  return s;
}

// The tokens that matter, a byte at a time: names (with #XX escapes), and after the name
// /Keywords the white space and comments before its value, a literal string (escapes undone,
// nested brackets kept) or a hexadecimal one. Everything else passes by. Each byte is looked at
// once, so a file costs the time of reading it, whatever it holds.
template <typename Found>
class KeywordScanner {
 public:
  // What a /Keywords string's text holds, or nothing.
  using Interpret = std::function<std::optional<Found>(std::string_view)>;
  explicit KeywordScanner(Interpret interpret) : interpret_(std::move(interpret)) {}

  // Takes the next bytes; what interpret found once a /Keywords string holds it.
  std::optional<Found> feed(const std::uint8_t* p, std::size_t n) {
    const std::uint8_t* const end = p + n;
    while (p < end) {
      if (state_ == State::Between) {  // quickly to the next name
        const auto* slash = static_cast<const std::uint8_t*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
        if (slash == nullptr) return std::nullopt;
        p = slash + 1;
        state_ = State::Name;
        nameLength_ = 0;
        continue;
      }
      if (state_ == State::Name) {  // the name's letters at once; an escape or its end below
        while (p < end && !endsName(*p) && *p != '#') addToName(*p++);
        if (p == end) return std::nullopt;
      }
      if (step(*p)) ++p;  // a byte that ends a token may begin the next
      if (found_) return found_;
    }
    return std::nullopt;
  }

 private:
  enum class State { Between, Name, NameEscape, AfterKey, Comment, Literal, LiteralEscape, LiteralAfterReturn, Hex };

  // One byte in the current state; false where it is to be looked at again in the new one.
  bool step(std::uint8_t c) {
    switch (state_) {
      case State::Between:
        return true;
      case State::Name:
        if (endsName(c)) {
          const bool keywords = nameLength_ == 8 && std::memcmp(name_, "Keywords", 8) == 0;
          state_ = keywords ? State::AfterKey : State::Between;
          if (!keywords && c == '/') {  // the next name at once
            nameLength_ = 0;
            state_ = State::Name;
            return true;
          }
          return false;
        }
        if (c == '#') {
          state_ = State::NameEscape;
          digits_ = 0;
          code_ = 0;
        } else {
          addToName(c);
        }
        return true;
      case State::NameEscape: {
        const int v = hexValue(c);
        if (v < 0) {
          state_ = State::Between;  // no name of ours
          return false;
        }
        code_ = code_ * 16 + v;
        if (++digits_ == 2) {
          addToName(static_cast<std::uint8_t>(code_));
          state_ = State::Name;
        }
        return true;
      }
      case State::AfterKey:
        if (isWhite(c)) return true;
        if (c == '%') {
          state_ = State::Comment;
        } else if (c == '(') {
          begin(State::Literal);
        } else if (c == '<') {
          begin(State::Hex);
        } else {
          state_ = State::Between;
          return false;
        }
        return true;
      case State::Comment:
        if (c == '\r' || c == '\n') state_ = State::AfterKey;
        return true;
      case State::Literal:
        if (c == '\\') {
          state_ = State::LiteralEscape;
          digits_ = 0;
          code_ = 0;
          return true;
        }
        if (c == '(') ++depth_;
        if (c == ')' && depth_-- == 0) {
          finish();
          return true;
        }
        add(c);
        return true;
      case State::LiteralEscape:
        if (c >= '0' && c <= '7' && digits_ < 3) {
          code_ = code_ * 8 + (c - '0');
          if (++digits_ == 3) {
            add(static_cast<std::uint8_t>(code_));
            state_ = State::Literal;
          }
          return true;
        }
        state_ = State::Literal;
        if (digits_ > 0) {  // an octal escape of fewer digits: the byte is the string's again
          add(static_cast<std::uint8_t>(code_));
          return false;
        }
        if (c == '\r') state_ = State::LiteralAfterReturn;
        if (c == '\n' || c == '\r') return true;  // a line continued
        {
          static constexpr char from[] = "nrtbf", to[] = "\n\r\t\b\f";
          const char* k = std::strchr(from, c);
          add(k != nullptr && c != 0 ? static_cast<std::uint8_t>(to[k - from]) : c);
        }
        return true;
      case State::LiteralAfterReturn:  // a line continued after \r\n as after \r or \n alone
        state_ = State::Literal;
        return c != '\n';
      case State::Hex: {
        if (isWhite(c)) return true;
        if (c == '>') {
          if (digits_ == 1) add(static_cast<std::uint8_t>(code_ * 16));
          finish();
          return true;
        }
        const int v = hexValue(c);
        if (v < 0) {  // "<<", a dictionary, or no string
          state_ = State::Between;
          return false;
        }
        code_ = code_ * 16 + v;
        if (++digits_ == 2) {
          add(static_cast<std::uint8_t>(code_));
          digits_ = 0;
          code_ = 0;
        }
        return true;
      }
    }
    return true;
  }

  void addToName(std::uint8_t c) {
    if (nameLength_ < sizeof name_) name_[nameLength_++] = static_cast<char>(c);  // longer than "Keywords": another name
  }

  void begin(State state) {
    state_ = state;
    text_.clear();
    depth_ = 0;
    digits_ = 0;
    code_ = 0;
  }

  // A string longer than any recipe's line is none; what follows is looked at as tokens again.
  void add(std::uint8_t c) {
    if (text_.size() >= maxRecipeText) {
      state_ = State::Between;
      return;
    }
    text_ += static_cast<char>(c);
  }

  void finish() {
    state_ = State::Between;
    found_ = interpret_(plainText(text_));
  }

  State state_ = State::Between;
  char name_[9] = {};  // as much of the name as tells whether it is "Keywords"
  std::size_t nameLength_ = 0;
  std::string text_;
  int depth_ = 0;
  int digits_ = 0;
  int code_ = 0;
  Interpret interpret_;
  std::optional<Found> found_;
};

// The first /Keywords string that interpret takes, read to the file's end within the prefix
// every reader keeps to; throws RecipeRefused `none` where there is no such string.
template <typename Found>
Found scanKeywords(RecipeInput& input, typename KeywordScanner<Found>::Interpret interpret, const char* none) {
  KeywordScanner<Found> scanner(std::move(interpret));
  std::vector<std::uint8_t> block(wholeBlock);
  for (;;) {
    const std::size_t n = input.read(block.data(), block.size());
    if (n == 0) break;
    if (auto found = scanner.feed(block.data(), n)) return *found;
    if (input.consumed() > maxRecipePrefix) throw tooLargeRefusal();
  }
  throw RecipeRefused(none);
}

}  // namespace

bool looksLikePdf(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 5 && std::memcmp(bytes.data(), "%PDF-", 5) == 0;
}

// A PDF keeps its document information near its end: it is read to its end, within the prefix
// every reader keeps to.
FoundRecipe readPdfRecipe(RecipeInput& input) {
  return {scanKeywords<Recipe>(input, recipeFromLine, noRecipe), std::nullopt};
}

SheetRecipes readPdfSheet(RecipeInput& input) { return scanKeywords<SheetRecipes>(input, sheetFromLine, noSheet); }

}  // namespace goldspiral
