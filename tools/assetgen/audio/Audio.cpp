#include "Output.h"

void GenerateAudio(Output&) {}
