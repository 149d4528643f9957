// The drawings the benches measure side by side: the default, and the heavy ring (10001
// numbered circles of radius 70 at a ratio of 1).
#pragma once

#include "drawing/fields.h"

namespace goldspiral {

inline FieldTexts defaultFields() { return FieldTexts{}; }

inline FieldTexts heavyRing() {
  FieldTexts texts;
  texts[Field::Count] = "10001";
  texts[Field::Ratio] = "100000";
  return texts;
}

}  // namespace goldspiral
