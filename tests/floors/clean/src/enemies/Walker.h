// An enemy: the level and core below it, the usual way.
#pragma once

#include "core/Base.h"
#include "level/Ask.h"
