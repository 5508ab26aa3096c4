// The screens around the game (options, help, the question dialog, high scores, name entry) as the
// shell sees them: created at start-up, built in the engine's initialisation event, and registered
// for their states (4 to 25 except the game's own 12, and 27) with what they do there.
#pragma once

// Creates the help, exit, high-score, options and name-entry objects, in this order.
void CreateMenus();
// Builds their sprites in start-up order: help, high scores, options, name entry, exit dialog.
void BuildMenuSprites();
// Registers each screen's keys, hover, clicks, drawing and showing after a restart for its states
// (core/StateScreens.h).
void RegisterMenuScreens();
