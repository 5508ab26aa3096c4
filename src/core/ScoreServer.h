// Where the score server is: the simulator's --score-server, else the environment variable
// TUMBLEWICK_SCORE_SERVER, else the first line of "data\server.txt", else kDefaultScoreServer. Only an
// http:// or https:// address of printable characters without spaces, "?" or "#" counts; a setting
// that is not one is passed over for the next. Trailing "/" are dropped.
#pragma once

#include <string>
#include <string_view>

std::string ScoreServerAddress();

// True when `address` is a usable server address; `normalised` gets it without trailing "/".
bool ReadServerAddress(std::string_view address, std::string& normalised);
