// A menu header including core below it, by a relative path: allowed.
#pragma once

#include "../core/Base.h"
