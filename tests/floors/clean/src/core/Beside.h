// Core: a header of its own floor.
#pragma once

#include <cstdint>
