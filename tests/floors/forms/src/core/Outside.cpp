// Core reaching out of the floors altogether.
#include "../../Outside.h"
