// The times of presented frames, kept in memory while a program runs and written out at its end,
// for bench/realrun.sh. Times are CLOCK_REALTIME nanoseconds, so that the script can relate them
// to the moment it started the program. Also the time from a key's arrival (the X server's stamp on
// the event) to the present of the first frame that shows what it did.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

class PresentLog {
 public:
  explicit PresentLog(size_t capacity) : start_(Now()) {
    presents_.reserve(capacity);
    latencies_.reserve(capacity / 8);
  }

  static int64_t Now() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
  }
  // Seconds since the log was made (the program's start).
  double Elapsed() const { return double(Now() - start_) * 1e-9; }
  // Called after each present; never allocates while the capacity lasts.
  void Presented() {
    const int64_t now = Now();
    if (presents_.size() < presents_.capacity()) presents_.push_back(now);
    if (keyMs_ != 0 && answered_) {
      const uint64_t shown = MonotonicNs();
      // The X server's time is CLOCK_MONOTONIC in milliseconds, cut to 32 bits.
      const uint32_t ago = uint32_t(shown / 1000000) - keyMs_;
      if (latencies_.size() < latencies_.capacity())
        latencies_.push_back({now, int64_t(shown % 1000000) + int64_t(ago) * 1000000});
      keyMs_ = 0;
    }
  }
  // A key event stamped `serverMs` by the X server arrived; the frame the program then marks as
  // answering it is timed from that stamp to its present.
  void KeyArrived(uint32_t serverMs) {
    keyMs_ = serverMs;
    answered_ = false;
  }
  bool KeyPending() const { return keyMs_ != 0 && !answered_; }
  void Answered() { answered_ = keyMs_ != 0; }
  void Unanswered() { keyMs_ = 0; }
  // "main NS", one "present NS" line per frame, then one "latency NS LATENCY_NS" line per key
  // answered (at the present that showed the answer).
  bool Write(const std::string& file) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "main %lld\n", static_cast<long long>(start_));
    for (int64_t t : presents_) std::fprintf(out, "present %lld\n", static_cast<long long>(t));
    for (const auto& [t, ns] : latencies_)
      std::fprintf(out, "latency %lld %lld\n", static_cast<long long>(t), static_cast<long long>(ns));
    return std::fclose(out) == 0;
  }

 private:
  static uint64_t MonotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000 + uint64_t(t.tv_nsec);
  }

  int64_t start_;
  std::vector<int64_t> presents_;
  std::vector<std::pair<int64_t, int64_t>> latencies_;
  uint32_t keyMs_ = 0;
  bool answered_ = false;
};
