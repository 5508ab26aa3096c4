// The keys of the level in play (state 2) and of the paused level (state 12).
#pragma once

// Runs the rows of the current state when it is 2 or 12; false for any other state.
bool ReadGameKeys();
