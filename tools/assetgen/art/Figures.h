// Animation packs of the characters: frames grouped by action, each action first facing left
// (d = 0) and then facing right (d = 1), the order in which the game loads them.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "Output.h"

enum class Act { Walk, Jump, Bite, Fade, Cheer, Die, Fly };

// Draws one frame of an action facing right, origin at the sprite's centre, y up, in world units
// of the sprite at its normal scale. Frames count from 1.
using PoseDrawer = std::function<void(cairo_t* cr, Act act, int frame, int count)>;

struct ActSpec {
  Act act;
  int count;
  // The game shows this action at a larger sprite scale; the frame is drawn smaller by this factor
  // (normal scale / action scale) so the figure keeps its size and its feet on the ground.
  double shrink = 1;
};

// Every frame of every action, facing left then right per action. A Fade action draws the first
// walk frame and dissolves it step by step to nothing.
std::vector<Bytes> FacingPack(double units, double ppu, const std::vector<ActSpec>& acts,
                              const PoseDrawer& draw, uint64_t fadeSeed);

// Mirrors a picture left to right in place.
class Canvas;
void FlipHorizontal(Canvas& canvas);
