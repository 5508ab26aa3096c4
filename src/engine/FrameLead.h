// How long before a picture is due its frame starts: the longest that the recent frames took to
// run and draw, and half a millisecond to spare, at most all but a millisecond of a frame. The frame
// is then shown at its due time whatever it cost, so that pictures follow each other evenly; the
// keys it answers are read that long before, so that cheap frames answer sooner.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

class FrameLead {
 public:
  // Times are in ticks of `frequency` per second; `rate` frames per second.
  FrameLead(uint64_t frequency, int rate)
      : spare_(frequency / 2000), most_(frequency / uint64_t(rate) - frequency / 1000), lead_(spare_) {}

  uint64_t Ticks() const { return lead_; }

  // What the frame just drawn took, from waking to its picture being ready.
  void Took(uint64_t ticks) {
    took_[next_] = ticks;
    next_ = (next_ + 1) % took_.size();
    uint64_t longest = 0;
    for (uint64_t t : took_) longest = std::max(longest, t);
    lead_ = std::min(longest + spare_, most_);
  }

  static constexpr size_t kRemembered = 64;  // frames

 private:
  uint64_t spare_, most_, lead_;
  std::array<uint64_t, kRemembered> took_{};
  size_t next_ = 0;
};
