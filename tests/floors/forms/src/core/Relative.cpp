// Core reaching up into the menus by a path relative to this file.
#include "../menus/Menu.h"
#include "Base.h"
