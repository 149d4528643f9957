// The picture as a PNG: 8-bit RGB, no gamma or colour chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/picture.h"
#include "errors/user_error.h"

namespace goldspiral {

// libpng could not encode the picture; the message says why.
class PngError : public UserError {
 public:
  explicit PngError(const std::string& reason) : UserError("PNG を書き出せません（" + reason + "）") {}
};

std::vector<std::uint8_t> encodePng(const Picture& picture);

}  // namespace goldspiral
