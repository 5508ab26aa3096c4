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

// A name read from a file the player can edit that may only name a file inside the game folder: a
// relative name without ".." parts or a drive letter ("C:"), whose file exists and, symbolic links
// followed, lies inside the game folder. Path is then where it is on disk.
bool ResolveInsideGameFolder(const std::string& gameName, std::string& path);
