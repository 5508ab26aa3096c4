// A review sheet: every picture the generator wrote and every picture inside its packs, scaled
// into a grid on a checkerboard (so transparency shows) and labelled with file and entry number.
#pragma once

#include <string>

#include "Output.h"

void WriteContactSheet(const Output& out, const std::string& pngFile);
