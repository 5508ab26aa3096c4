// What the benchmarks and the simulator's memory report measure: every presented frame, and what
// the engine holds in memory.
#pragma once

#include <cstddef>

// Called after every frame presented on screen (null: none).
void EngineSetPresentHook(void (*hook)());

// Decoded pictures (with any renderer copies) and decoded sound effects held.
struct EngineMemory {
  size_t pictureBytes = 0, soundBytes = 0;
  int pictures = 0, decoded = 0, sounds = 0;
};
EngineMemory EngineMemoryUse();

// Bytes of the loaded tunes (their module files, which the player keeps as read), and how many.
size_t SongMemoryBytes(int& count);
