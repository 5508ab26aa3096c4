// Addresses and link files the game opens through the desktop.
#pragma once

#include <string>

// The publisher's score server (the score exchange and the online high-score page).
inline constexpr const char* ScoreServerHost = "http://scores.tumblewick.example";

// The online high-score page.
inline std::string OnlineScoresAddress() {
  return std::string(ScoreServerHost) + "/cgi/version.pl?prg=Tumblewick&show&type=0";
}
