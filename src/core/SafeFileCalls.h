// The system calls under the safe files (SafeFileCalls.cpp on POSIX, SafeFileCallsWin.cpp on
// Windows). Each returns false (or -1) on failure and leaves its reason for FileCallProblem.
#pragma once

#include <string>

// Creates the file at path, exclusively and never through a link, with mode 0644 whatever the
// umask; the descriptor is open for writing.
int CreateNewFile(const std::string& path);
// Creates the missing folders of folder (mode 0755 whatever the umask); the folders that were
// there keep theirs.
void MakeFolders(const std::string& folder);
// The file's bytes reach the disk.
bool FlushToDisk(int fd);
// Moves from over to, replacing what stands there, in one step; durable: the move itself reaches
// the disk before this returns.
bool MoveFileOver(const std::string& from, const std::string& to, bool durable);
bool RemoveFile(const std::string& path);
// Removes what stands at path unless it is a folder: a link is removed, never what it points to.
void RemoveUnlessFolder(const std::string& path);
int ProcessNumber();
// Why the last of these calls failed.
std::string FileCallProblem();
