// The game: both actors below it, one of them by a relative path.
#pragma once

#include "../enemies/Walker.h"
#include "hero/Hero.h"
