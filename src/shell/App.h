// What the hosts (the game executable and tumblewick-sim) need from the game: create the main form,
// the three engine events, window-system messages, and the game's fields for the simulator's trace.
#pragma once

#include <string>

#include "engine/Host.h"

// Creates the main form: reads the start-up files, creates the menus and the game object. Returns
// the host settings (window or full screen, started minimised) the engine is to start with.
HostConfig AppCreate();

// The engine's three events (initialisation, run, exit). The run event also carries out, before the
// frame, the window's timers and handlers that are due, so that a frame always runs as one piece.
EngineEvents AppEngineEvents();

// A message from the window system (close, minimise, ...). Queued and handled between frames.
void AppWindowEvent(WindowEvent event);

// Runs once the engine loop has ended: the program's last steps before it exits.
void AppEnd();

// Bytes of the resource pack entries the game keeps in memory for its levels, and how many.
size_t AppPackBlockBytes(int& count);

// Appends the game's trace fields for the simulator as JSON members, each followed by a comma:
// "state":3,"menuScene":true,"level":null,... (see design.md for the list).
void AppTraceFields(std::string& out);
