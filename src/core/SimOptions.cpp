/*
 * Defines the option globals, initially with no fixed seed and no server address.
 */
#include "core/SimOptions.h"

bool SimSeedSet = false;
uint32_t SimSeed = 0;
std::string SimScoreServer;
