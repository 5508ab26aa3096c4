// The two tunes: "1" for the menus (calm, catchy) and "2" for play (lively). Each plays well over a
// minute and its order list ends by returning to order 0, which the game watches to restart the tune.
#pragma once

#include "audio/Xm.h"

TXmModule MenuTune();
TXmModule GameTune();

// An empty module with our channel layout, all instruments, and the given tempo.
TXmModule NewTune(const char* name, int bpm);
