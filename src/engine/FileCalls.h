// The descriptor calls that differ between systems, for the files the game reads and writes
// (FileCalls.cpp on POSIX, FileCallsWin.cpp on Windows, where names go to the system as UTF-16 and
// files are opened in binary mode). Each returns what its POSIX namesake does and leaves the reason
// of a failure in errno.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes read or written (0 at the end of a file), -1 on failure; an interrupted call is made again.
long ReadSome(int fd, void* data, size_t size);
long WriteSome(int fd, const void* data, size_t size);
int CloseFile(int fd);
// The size of the open file; false when the system cannot say.
bool DescriptorSize(int fd, uint64_t& size);
