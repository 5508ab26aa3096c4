// The settings record "data\settings.dat", the high-score table "data\records.dat" and the restart
// record "data\boss.dat": reading them at start-up and rewriting them, in the player's folder
// (ResolveUserPath, engine/Paths.h). Every rewrite is atomic and throws EInOutError
// (core/SafeFile.h) on failure, leaving the previous file whole.
#pragma once

#include <cstdint>

#include "core/GameState.h"

// Window mode, sound and music on, no country, F12 as the boss key without modifiers.
void DefaultSettings(TSettings& settings);

// Writes the default name (length byte and four letters) over the start of each row and the scores
// 1000, 900, ..., 100; the other name bytes keep what they hold.
void FillDefaultRecords(TRecordRow (&rows)[10]);

// Settings, then high scores, then the restart record. A missing file is created with the defaults;
// a damaged one is kept beside it as ".bad" and replaced by the last good copy or the defaults. A
// file that cannot be read or written never stops the start: the game then runs on what is in memory.
// ReadStartupFiles reads and defaults in memory; the files it found missing or damaged are written
// by WriteStartupFiles (the game's start does that once its first picture is on screen).
// LoadStartupFiles does both.
void ReadStartupFiles();
void WriteStartupFiles();
void LoadStartupFiles();

// Rewrites "data\settings.dat" from the record.
void SaveSettings(const TSettings& settings);

// Rewrites "data\settings.dat" with this country and the rest of the record as the file holds it: a
// window mode chosen on the command line for this run, or sound and music silenced while the boss
// key hides the game, stay out of the file. When the file cannot be read the rest is what the
// player chose, from memory.
void SaveCountry(const TShortString10& country);

// Rewrites "data\records.dat" from Records, and its backup of the last good table.
void SaveRecords();

// Writes the saved game when the state to resume is an in-game state, then
// RestartRecord with VisibleStart := visibleStart, SavedState := StateToResume(GameState),
// SavedMenuScene := MenuScene to "data\boss.dat". Throws EInOutError when a file cannot be written:
// the restart must then not go ahead.
void WriteRestartRecord(uint8_t visibleStart);

// Rewrites "data\boss.dat" from RestartRecord as it stands.
void SaveRestartRecord();
