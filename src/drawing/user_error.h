// Errors that end a command and reach the user, each carrying the text the user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace goldspiral {

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field's text that is not an accepted integer.
class ConversionError : public UserError {
 public:
  using UserError::UserError;
};

// A value too large to round into 64 bits, or not a number.
class InvalidOperationError : public UserError {
 public:
  InvalidOperationError() : UserError("不正な浮動小数点数演算命令") {}
};

// More circles than one drawing holds.
class TooManyCirclesError : public UserError {
 public:
  using UserError::UserError;
};

// The text of the error box: the message, then a full stop unless the message is empty
// or already ends in a character of code 46 ('.') or below. The check on the last byte is
// enough for UTF-8, whose multi-byte characters end in bytes of 0x80 and above.
inline std::string errorBoxText(const std::string& message) {
  if (message.empty() || static_cast<unsigned char>(message.back()) <= 46) return message;
  return message + ".";
}

}  // namespace goldspiral
