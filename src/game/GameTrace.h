// The game's fields of the simulator's trace, as JSON members each followed by a comma.
#pragma once

#include <string>

// "level", "lives", "score", "timeLeft", "hero", "enemies", "bonuses", "balloons", "platforms":
// null before the game's resources exist.
void AppendGameTrace(std::string& out);
