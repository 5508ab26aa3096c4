// The shell's part of the scene record: the answer selected in a question and the menu scene that
// stands behind the questions and notices after a game (its sprites shown or not, the sun's turn,
// the figures where they walked). Taken when the game is saved for a restart, put back once the
// new start has shown the screen of its state.
#pragma once

#include "game/SceneRecord.h"

TSceneMenu CaptureMenuScene();
void ApplyMenuScene(const TSceneMenu& menu);
