#include "Output.h"

void GenerateGameArt(Output&) {}
