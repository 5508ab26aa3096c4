// The hero including an enemy, its sibling: refused.
#pragma once

#include "../core/Base.h"
#include "enemies/Walker.h"
