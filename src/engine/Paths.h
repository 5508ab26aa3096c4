// File names as the game writes them ("Data\Sandclock.dat", "sound\mainmenuchg.WAV") resolved on
// every OS: backslash is a separator, relative names are taken from the game folder, and a part
// with no exact match matches case-insensitively.
#pragma once

#include <string>

// The folder that holds data/, sound/ and wdata/ (default: the current directory).
void SetGameFolder(const std::string& folder);
const std::string& GameFolder();

// The path on disk for a game file name. A name that does not exist resolves to the path it would
// have (with the parts that do exist matched), so writers can create it.
std::string ResolvePath(const std::string& gameName);
