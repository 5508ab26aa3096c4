// The times of presented frames, kept in memory while a program runs and written out at its end,
// for bench/realrun.sh. Times are CLOCK_REALTIME nanoseconds, so that the script can relate them
// to the moment it started the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

class PresentLog {
 public:
  explicit PresentLog(size_t capacity) : start_(Now()) { presents_.reserve(capacity); }

  static int64_t Now() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
  }
  // Seconds since the log was made (the program's start).
  double Elapsed() const { return double(Now() - start_) * 1e-9; }
  // Called after each present; never allocates while the capacity lasts.
  void Presented() {
    if (presents_.size() < presents_.capacity()) presents_.push_back(Now());
  }
  // "main NS" and then one "present NS" line per frame.
  bool Write(const std::string& file) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "main %lld\n", static_cast<long long>(start_));
    for (int64_t t : presents_) std::fprintf(out, "present %lld\n", static_cast<long long>(t));
    return std::fclose(out) == 0;
  }

 private:
  int64_t start_;
  std::vector<int64_t> presents_;
};
