// Core reaching up into the menus with angle brackets.
#pragma once

#include <menus/Menu.h>

#include <vector>
