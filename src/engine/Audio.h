// The audio device shared by the sound effects and the module player (which mixes its tunes in
// through SDL2_mixer's music hook).
#pragma once

#include <cstddef>

// Opens the audio device on first use, loading SDL2_mixer then. True when a real device is open; false
// when the game runs silent (headless, no device, SDL2_mixer missing, or the device failed to open).
// Waits for the device if it is being opened in the background.
bool EngineAudioOpen();
// Opening the device (loading SDL2_mixer, starting the audio drivers) takes from a few to over a
// hundred milliseconds: the window host starts it on a thread of its own once the first picture is
// on screen, and the first use then waits only for what is left. Nothing else may start or stop an
// SDL subsystem while it runs (EngineAudioOpening).
void EngineAudioOpenInBackground();
bool EngineAudioOpening();
// The device's sample rate in Hz (0 when silent).
int EngineAudioRate();
// Bytes of the decoded sound effects held, and how many there are.
size_t SoundMemoryBytes(int& count);
