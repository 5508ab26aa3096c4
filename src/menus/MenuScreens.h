// The screens around the game (options, help, the question dialog, high scores, name entry) as the
// shell sees them: created at start-up, built in the engine's initialisation event, shown after a
// restart, drawn each frame, and the input rows of their states (4 to 25 except the game's own 12,
// and 27).
#pragma once

// Creates the help, exit, high-score, options and name-entry objects, in this order.
void CreateMenus();
// Builds their sprites in start-up order: help, high scores, options, name entry, exit dialog.
void BuildMenuSprites();
// Shows the screen of a state restored after a restart (the main menu is the shell's).
void ShowMenuOfState();
// Draws the screen of the current state, if it is one of these.
void DrawMenuOfState();

// The input rows; each returns false when the current state is not one of these screens.
// Keys of the current state.
bool ReadMenuKeys();
// The hover test at the pointer (x, y) in world units.
bool TrackMenuPointer(double x, double y);
// The click areas at (x, y); call only when the left button was clicked.
bool HandleMenuClick(double x, double y);
