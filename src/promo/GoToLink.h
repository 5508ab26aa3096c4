// Opening files through the desktop for the promotion screen and the program's end.
#pragma once

#include <string>

// True when the game file (a name as the game writes it) exists as a file, not a folder.
bool GameFileExists(const std::string& FileName);

// Opens the file through the desktop when it exists; a missing file opens nothing.
void OpenIfExists(const std::string& FileName);
