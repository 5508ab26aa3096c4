// The level: core below it, by a relative path.
#pragma once

#include "../core/Base.h"
