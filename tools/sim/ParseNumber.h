#pragma once

#include <charconv>
#include <string>

// Parses the whole token as a number; false for junk, trailing characters or out-of-range values.
template <typename Number>
bool ParseNumber(const std::string& token, Number& value) {
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && stop == end;
}
