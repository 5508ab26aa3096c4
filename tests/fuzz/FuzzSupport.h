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

// The scratch game folder.
const std::string& FuzzFolder();

// Writes bytes to a game file of the scratch folder ("data\settings.dat"), replacing it.
void FuzzWriteFile(const std::string& gameName, const uint8_t* data, size_t size);
// Reads a game file back; false when it does not exist.
bool FuzzReadFile(const std::string& gameName, std::string& bytes);
// Removes a game file if it exists.
void FuzzRemoveFile(const std::string& gameName);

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
