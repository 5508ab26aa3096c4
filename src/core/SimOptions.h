// Options the headless runner (tumblewick-sim) sets before AppCreate. The game executable leaves
// them at their defaults.
#pragma once

#include <cstdint>
#include <string>

// When set, start-up seeds the game's random generator with SimSeed instead of the clock, so one
// seed and one input script always give the same game.
extern bool SimSeedSet;
extern uint32_t SimSeed;

// When not empty, the score server's address, before any other setting (tumblewick-sim --score-server).
extern std::string SimScoreServer;
