// Addresses and link files the game opens through the desktop.
#pragma once

#include <string>

#include "core/ScoreServer.h"
#include "online/protocol/ScoreProtocol.h"

// The online high-score page, on the score server the exchange uses.
inline std::string OnlineScoresAddress() {
  return ScoreServerAddress() + std::string(kScoresPageQuery);
}
