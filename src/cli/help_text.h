// What --help prints, made from the option table.
#pragma once

#include <string>

namespace goldspiral {

const std::string& helpText();

}  // namespace goldspiral
