// Core reaching up into the menus through a name that starts in core.
#include "core/../menus/Menu.h"
