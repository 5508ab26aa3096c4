// A game file reaching up into the menus: the floor check must name it.
#pragma once

#include "core/GameState.h"
#include "menus/ExitMenu.h"
