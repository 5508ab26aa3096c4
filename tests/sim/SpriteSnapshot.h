// What the engine shows at a moment, for comparing two moments of the game: every shown sprite with
// its picture (by the picture's bytes, the same in every process), place, size, turn, colour and
// layer, in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

struct TSpriteView {
  uint64_t Picture = 0;
  float X = 0, Y = 0, ScaleX = 0, ScaleY = 0, Angle = 0, R = 0, G = 0, B = 0, A = 0;
  int32_t Priority = 0;
};

// The shown sprites but `except` (the pointer), sorted by layer, picture and place.
std::vector<TSpriteView> ShownSprites(THandle except);

// Empty when both show the same sprites with places at most `tolerance` apart; else the first
// difference, in words.
std::string CompareSprites(const std::vector<TSpriteView>& expected, const std::vector<TSpriteView>& actual,
                           float tolerance);
