// The audio device shared by the sound effects and the module player (which mixes its tunes in
// through SDL2_mixer's music hook).
#pragma once

#include <cstddef>

// Opens the audio device on first use, loading SDL2_mixer then. True when a real device is open; false
// when the game runs silent (headless, no device, SDL2_mixer missing, or the device failed to open).
bool EngineAudioOpen();
// The device's sample rate in Hz (0 when silent).
int EngineAudioRate();
// Bytes of the decoded sound effects held, and how many there are.
size_t SoundMemoryBytes(int& count);
