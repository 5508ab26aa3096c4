// Core: standard headers and a header beside it.
#pragma once

#include <string>

#include "Beside.h"
