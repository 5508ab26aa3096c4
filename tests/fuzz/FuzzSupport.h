// What every fuzz target shares: a scratch game folder (the built game's pictures and sounds linked
// in, its own writable data files), the headless engine opened once, and a watch on the largest
// single heap allocation made while one input runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Opens the scratch game folder and the headless engine on the first call; later calls do nothing.
// The folder lives under $TMPDIR (default /tmp) and is removed when the process ends.
void FuzzSetUp();

// Like FuzzSetUp, but with the whole game on the engine instead of a bare engine: the main form
// created, its initialisation run and the game's level resources made, as a new game has them.
void FuzzSetUpGame();

// The scratch folder: the game folder (laid out as installed) and the player's folder apart.
const std::string& FuzzFolder();

// Writes bytes to a file of the game folder ("data\Blocks.dat"), replacing it.
void FuzzWriteFile(const std::string& gameName, const uint8_t* data, size_t size);
// Reads a file of the game folder back; false when it does not exist.
bool FuzzReadFile(const std::string& gameName, std::string& bytes);
// Removes a file of the game folder if it exists.
void FuzzRemoveFile(const std::string& gameName);

// The same for the player's own files ("data\settings.dat"), which the game keeps apart.
void FuzzWriteUserFile(const std::string& gameName, const uint8_t* data, size_t size);
bool FuzzReadUserFile(const std::string& gameName, std::string& bytes);
void FuzzRemoveUserFile(const std::string& gameName);

// Ends the process with a message naming the broken property: libFuzzer then keeps the input.
[[noreturn]] void FuzzFail(const char* property);
#define FUZZ_CHECK(condition)               \
  do {                                      \
    if (!(condition)) FuzzFail(#condition); \
  } while (0)

// The largest single allocation made between FuzzWatchAllocations and FuzzLargestAllocation.
void FuzzWatchAllocations();
size_t FuzzLargestAllocation();
// Checks that no single allocation while watching exceeded factor * inputSize + fixedBound.
void FuzzCheckAllocations(size_t inputSize, size_t factor, size_t fixedBound);

// Splits one input into parts: each part is preceded by a 16-bit little-endian length, and the last
// part takes whatever is left. Missing parts are empty.
struct FuzzParts {
  FuzzParts(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  // The next part; the last one asked for takes the rest.
  std::string Next(bool last = false);

 private:
  const uint8_t* FData;
  size_t FSize;
};
