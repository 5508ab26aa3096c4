// A search along a row of places for where a test's answer changes.
#pragma once

#include <algorithm>

// The first of 0..n-1 where `test`, which changes at most once along them, differs from test(0);
// n when it never does. The search gallops out from `guess`, then halves: a few tests when the
// guess lies near the change, and the same answer wherever it lies.
template <class Test>
int FirstChange(int n, int guess, Test&& test) {
  const bool first = test(0);
  int lo = 0, hi = n;  // test(lo) == first; hi == n or test(hi) != first
  const int at = std::clamp(guess, 1, std::max(n, 1));
  int step = 1;
  if (at < n && test(at) == first) {
    lo = at;
    for (; lo + step < n && test(lo + step) == first; step *= 2) lo += step;
    hi = std::min(n, lo + step);
  } else {
    hi = std::min(at, n);
    for (; hi - step > 0 && test(hi - step) != first; step *= 2) hi -= step;
    lo = std::max(0, hi - step);
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (test(mid) == first) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return hi;
}
