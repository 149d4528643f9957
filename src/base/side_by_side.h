// Threads that paint drawings side by side, one drawing each (a batch's workers, a contact
// sheet's cells), already keep every core busy: a drawing painted on one of them is painted on
// that thread alone, not shared out again, which would only have its parts wait for the cores
// the other drawings hold.
#pragma once

namespace goldspiral {

class SideBySide {
 public:
  // Marks the calling thread, while the object lives, as one of `threads` painting side by side;
  // one thread alone is not marked.
  explicit SideBySide(int threads) : was_(marked()) {
    if (threads > 1) marked() = true;
  }
  ~SideBySide() { marked() = was_; }
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;

  // Whether the calling thread paints side by side with others.
  static bool thisThread() { return marked(); }

 private:
  static bool& marked() {
    thread_local bool sideBySide = false;
    return sideBySide;
  }
  bool was_;
};

}  // namespace goldspiral
