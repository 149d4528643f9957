// The errors a drawing ends with.
#pragma once

#include <optional>
#include <string>

#include "drawing/fields.h"

#include "drawing/picture_geometry.h"
#include "errors/user_error.h"

namespace goldspiral {

// A field's text that is not an accepted integer: "'%s' は整数ではありません". Reading the
// fields says which field it was.
class ConversionError : public UserError {
 public:
  explicit ConversionError(const std::string& text) : UserError("'" + text + "' は整数ではありません"), text(text) {}
  std::string text;  // the field's text as it was given
  std::optional<Field> field;
};

// A value too large to round into 64 bits, or not a number.
class InvalidOperationError : public UserError {
 public:
  InvalidOperationError() : UserError("不正な浮動小数点数演算命令") {}
};

// More circles than one drawing holds.
class TooManyCirclesError : public UserError {
 public:
  TooManyCirclesError() : UserError("円の数（n=）は " + std::to_string(maxCircles) + " までにしてね") {}
};

}  // namespace goldspiral
