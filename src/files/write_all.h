// Writing every byte of a file's pieces to a descriptor.
#pragma once

#include "files/bytes.h"

namespace goldspiral {

// Writes all the pieces to a descriptor, one after another; false with errno set when it cannot
// (ENOSPC where the descriptor takes no more, EPIPE where a pipe's reader has gone).
bool writeAll(int fd, const Pieces& pieces);

}  // namespace goldspiral
