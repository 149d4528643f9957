// The errors that end a command and reach the user, each carrying the text the user reads.
// Every layer may raise one; each face catches them in one place and shows the message.
#pragma once

#include <stdexcept>

namespace goldspiral {

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace goldspiral
