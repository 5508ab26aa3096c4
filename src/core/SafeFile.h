// Reading and writing the game's small fixed-size files so that nothing good is ever lost: a rewrite
// replaces the file atomically (temporary file in the same folder, fsync, rename, fsync of the
// folder), so a crash or a full disk leaves the previous file whole. Paths are paths on disk: the
// path of a file the game writes comes from ResolveUserPath (engine/Paths.h), so that an installed
// game keeps it in the player's own folder.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

// An input or output error: ends the operation under way.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TReadResult { Ok, Missing, Short };

// Reads the first size bytes of the file at path (a path on disk). Short when the file holds fewer;
// throws EInOutError when it cannot be read or is not a regular file (a folder, a FIFO).
TReadResult ReadFileRecord(const std::string& path, void* data, size_t size);

// Reads the whole file at path, at most capacity bytes, into data; got is the count read. Ok when
// the file holds capacity bytes or more, Short when fewer.
TReadResult ReadFileBytes(const std::string& path, void* data, size_t capacity, size_t& got);

// Replaces the file at path with the bytes, atomically. The bytes go first to a new temporary file
// beside it, "NAME.tmp-" and eight random letters, created exclusively and never through a link;
// the rename then replaces whatever stands at path (a link there is replaced, not written through).
// Missing folders on the way are made with mode 0755 and the file gets 0644, whatever the umask.
// Throws EInOutError on failure; the old file is then untouched.
void WriteFileAtomic(const std::string& path, const void* data, size_t size);

// Removes what earlier runs killed in the middle of a write left in folder: temporary files of
// WriteFileAtomic, and the old fixed temporary name "NAME.tmp" of each name given.
void RemoveLeftoverTemporaries(const std::string& folder, std::initializer_list<const char*> oldNames);

// Keeps a damaged file for inspection as path + ".bad" (replacing an older one).
void KeepDamagedFile(const std::string& path);

bool FileExists(const std::string& path);

// The folder holding the file at path ("." for a bare name).
std::string FolderOf(const std::string& path);

// The one line on stderr for a file the game could not write: the game goes on without it.
void ReportNotSaved(const EInOutError& error);
