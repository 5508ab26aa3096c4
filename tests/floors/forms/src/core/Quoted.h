// Core reaching up into the menus, the usual way.
#pragma once

#include "core/Base.h"
#include "menus/Menu.h"
