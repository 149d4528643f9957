// Whole writes: writev until every piece is written, whatever each call takes.
#include "files/write_all.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/signal_masks.h"

namespace goldspiral {

bool writeAll(int fd, const Pieces& pieces) {
  const QuietBrokenPipe quiet;
  // writev takes a bounded number of pieces at a time, and may write less than it is given.
  std::vector<iovec> left;
  left.reserve(pieces.size());
  for (const auto& piece : pieces)
    if (!piece.empty()) left.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
  std::size_t first = 0;
  while (first < left.size()) {
    const auto count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
    ssize_t n = writev(fd, left.data() + first, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    while (n > 0) {
      iovec& piece = left[first];
      const auto taken = std::min(static_cast<std::size_t>(n), piece.iov_len);
      piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + taken;
      piece.iov_len -= taken;
      n -= static_cast<ssize_t>(taken);
      if (piece.iov_len == 0) ++first;
    }
  }
  return true;
}

}  // namespace goldspiral
