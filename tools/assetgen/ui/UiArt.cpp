#include "Output.h"

void GenerateUiArt(Output&) {}
