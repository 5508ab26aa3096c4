// The menus: the game below them.
#pragma once

#include <game/Game.h>
