// An enemy header including core: allowed.
#pragma once

#include <core/Base.h>
