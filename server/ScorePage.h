// The online high-score table as one HTML page (UTF-8, readable on a phone, every text escaped) and as
// JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ScoreStore.h"

// The entity that stands for a character markup gives a meaning to (& < > " '), or null.
const char* MarkupEntity(char32_t code);
std::string HtmlEscape(std::string_view text);
std::string JsonString(std::string_view text);

// "2026-12-15", in UTC.
std::string DateText(int64_t unixSeconds);

// `country` is the filter shown (empty: all); `countries` fill the filter's choices.
std::string ScoresPage(const std::vector<TScoreRow>& rows, const std::string& country,
                       const std::vector<std::string>& countries);

// [{"rank":1,"name":"...","country":"...","score":100,"date":"2026-12-15"}, ...]
std::string ScoresJson(const std::vector<TScoreRow>& rows);
