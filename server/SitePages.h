// The game's own pages beside the table: the home page (what the game is, its screenshots, where to
// get it) and the Atom feed of new high scores. Their texts come from one TPageTexts table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PageTexts.h"
#include "ScoreStore.h"
#include "protocol/ScoreProtocol.h"

// The screenshots and packages of the pages folder are served under this path.
inline constexpr std::string_view kStaticPrefix = "/static/";

// Text for XML and HTML: the five special characters as references, and what XML 1.0 cannot hold
// (control characters, bytes that are not UTF-8) as U+FFFD.
std::string XmlEscape(std::string_view text);

// "2026-12-15T10:00:00Z", in UTC (RFC 3339, as Atom wants it).
std::string AtomTime(int64_t unixSeconds);

// `screenshots`: those of texts.Screenshots present in the pages folder; `packages`: the packages
// offered for download there.
std::string HomePage(const TPageTexts& texts, const std::vector<TScreenshotText>& screenshots,
                     const std::vector<std::string>& packages);

// The newest rows as an Atom feed, newest first. `now` dates the feed while it has no entry.
std::string ScoresFeed(const TPageTexts& texts, const std::vector<TScoreRow>& newest, int64_t now);
