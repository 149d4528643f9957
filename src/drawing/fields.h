// The fourteen fields of a drawing: the one table that the parser, the window, the renderer's
// options and the tests read.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace goldspiral {

// In the order a drawing reads them.
enum class Field : std::size_t {
  X0, Y0, Radius,
  CircleRed, CircleGreen, CircleBlue,
  Count, Ratio,
  NumberRed, NumberGreen, NumberBlue,
  BackgroundRed, BackgroundGreen, BackgroundBlue,
};
inline constexpr std::size_t fieldCount = 14;

struct FieldInfo {
  Field field;
  const char* defaultText;  // what the window starts with
  const char* control;      // the window's field
  const char* option;       // the renderer's option; three fields share an R,G,B option
  int channel;              // place in that option's R,G,B, or -1 for an option of its own
  const char* name;         // what it holds, in the window's words (its accessible name)
  const char* entry;        // its name in every file's recipe
};

inline constexpr std::array<FieldInfo, fieldCount> fieldTable{{
    {Field::X0, "300", "Edit1", "--x0", -1, "position x", "x0"},
    {Field::Y0, "0", "Edit2", "--y0", -1, "position y", "y0"},
    {Field::Radius, "70", "Edit3", "--radius", -1, "radius", "radius"},
    {Field::CircleRed, "255", "Edit4", "--color", 0, "color red", "color.red"},
    {Field::CircleGreen, "0", "Edit5", "--color", 1, "color green", "color.green"},
    {Field::CircleBlue, "0", "Edit6", "--color", 2, "color blue", "color.blue"},
    {Field::Count, "200", "Edit7", "--count", -1, "n=", "count"},
    {Field::Ratio, "96500", "Edit8", "--ratio", -1, "1回あたりの縮小率 x 0.00001", "ratio"},
    {Field::NumberRed, "255", "Edit9", "--number-color", 0, "番号のcolor red", "number-color.red"},
    {Field::NumberGreen, "255", "Edit10", "--number-color", 1, "番号のcolor green", "number-color.green"},
    {Field::NumberBlue, "255", "Edit11", "--number-color", 2, "番号のcolor blue", "number-color.blue"},
    {Field::BackgroundRed, "0", "Edit12", "--background", 0, "背景color red", "background.red"},
    {Field::BackgroundGreen, "0", "Edit13", "--background", 1, "背景color green", "background.green"},
    {Field::BackgroundBlue, "0", "Edit14", "--background", 2, "背景color blue", "background.blue"},
}};

constexpr std::size_t indexOf(Field field) { return static_cast<std::size_t>(field); }
constexpr const FieldInfo& infoOf(Field field) { return fieldTable[indexOf(field)]; }

// Every row sits at its own field's place, so infoOf needs no search.
static_assert([] {
  for (std::size_t i = 0; i < fieldCount; ++i)
    if (indexOf(fieldTable[i].field) != i) return false;
  return true;
}());

// The fields' texts, by field; the window's defaults unless changed.
class FieldTexts {
 public:
  FieldTexts() {
    for (const FieldInfo& info : fieldTable) texts_[indexOf(info.field)] = info.defaultText;
  }
  std::string& operator[](Field field) { return texts_[indexOf(field)]; }
  const std::string& operator[](Field field) const { return texts_[indexOf(field)]; }
  bool operator==(const FieldTexts&) const = default;

 private:
  std::array<std::string, fieldCount> texts_;
};

}  // namespace goldspiral
