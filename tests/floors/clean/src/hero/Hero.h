// The hero: the level below it, with angle brackets.
#pragma once

#include <level/Ask.h>
