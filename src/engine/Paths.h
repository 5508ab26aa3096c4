// File names as the game writes them ("Data\Sandclock.dat", "sound\mainmenuchg.WAV") resolved on
// every OS: backslash is a separator, relative names are taken from the game folder, and a part
// with no exact match matches case-insensitively.
#pragma once

#include <string>

// The folder that holds data/, sound/ and wdata/ (default: the current directory).
void SetGameFolder(const std::string& folder);
const std::string& GameFolder();

// The game folder of an executable in executableFolder: that folder when it holds data/ (the build
// folder, or a copy of the game in one folder), else the installed layout's
// ../share/games/tumblewick from it (PREFIX/bin or /usr/games) when that holds data/, else the
// executable's folder all the same.
std::string GameFolderOf(const std::string& executableFolder);

// The path on disk for a game file name. A name that does not exist resolves to the path it would
// have (with the parts that do exist matched), so writers can create it. A relative name that
// exists in the language's folder resolves there.
std::string ResolvePath(const std::string& gameName);
// The folder, relative to the game folder, whose files stand in for those of the same relative
// names ("lang/en": "lang/en/data/Pause.png" for "data\Pause.png"); empty for none.
void SetLanguageFolder(const std::string& folder);

// The folder of the player's own files: everything the game writes (settings, high scores, the
// restart record, the saved game) and the files beside them it reads back. That is the game folder
// itself when it is writable and is either a build or copy of its own or holds a file named
// "portable"; an installed game (its folder is PREFIX/share/games/tumblewick) or a read-only game folder
// keeps them in $XDG_DATA_HOME/tumblewick (by default ~/.local/share/tumblewick) instead. Decided
// once per game folder.
const std::string& UserFolder();
// True when UserFolder is not the game folder.
bool UserFilesApart();
// Empty when an installed game's player files lie outside its game folder, as they must (an
// uninstall removes that folder); else the message that says why they do not (XDG_DATA_HOME
// pointing into the installed tree, no home folder at all). Not installed or portable: empty.
std::string UserFolderProblem();

// The path on disk for one of the player's files ("data\settings.dat"), under UserFolder with the
// same relative name. Every read and write of such a file goes through here.
std::string ResolveUserPath(const std::string& gameName);
// A name read from a file the player can edit that may only name a file inside the game folder: a
// relative name without ".." parts or a drive letter ("C:"), whose file exists and, symbolic links
// followed, lies inside the game folder. Path is then where it is on disk.
bool ResolveInsideGameFolder(const std::string& gameName, std::string& path);
