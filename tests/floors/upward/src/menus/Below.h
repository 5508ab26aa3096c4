// A menu file including the game below it: allowed.
#pragma once

#include "game/Reach.h"
