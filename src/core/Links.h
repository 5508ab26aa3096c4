// Addresses and link files the game opens through the desktop.
#pragma once

#include <string>

#include "core/ScoreServer.h"
#include "protocol/ScoreProtocol.h"

// The online high-score page, on the score server the exchange uses.
inline std::string OnlineScoresAddress() {
  return ScoreServerAddress() + std::string(kScoresPageQuery);
}

// The address a link file's `address` stands for when the score server in use is `server` (an
// address ReadServerAddress accepted): one on the default score server, kDefaultScoreServer followed
// by "/", "?", "#" or nothing, is the same path and query on `server`; any other is left as it is.
std::string LinkOnServer(const std::string& address, const std::string& server);

// From now on ShellOpen opens the addresses of link files on the score server in use, read at each
// opening (ScoreServerAddress): the shipped link files name pages of the default server, and an
// installed game cannot rewrite them. Start-up calls it.
void SendLinksToScoreServer();
