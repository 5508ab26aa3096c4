// Opening files through the desktop for the promotion screen and the program's end. The names come
// from "wdata\config.ini", which anyone can edit, so they may only name files inside the game folder
// (or, for a button's target, a web or mail address).
#pragma once

#include <string>

// True when the game file (a name as the game writes it) is a regular file inside the game folder:
// false for an absolute name, a drive letter, ".." parts or a symbolic link leading out of it.
bool GameFileExists(const std::string& FileName);

// True for a target a button may open: an http, https or mailto address, or a game file as above.
bool ButtonTargetAcceptable(const std::string& Target);

// Opens the target through the desktop when it is acceptable; a missing file opens nothing.
void OpenIfExists(const std::string& Target);
