// How the 800 x 600 picture sits in a window of any size: scaled to fit, centred, with bars; where
// a window point falls on it; and how large a window to open on a desktop.
#pragma once

#include <vector>

#include "engine/Host.h"

struct PictureBox {
  float x, y, w, h;  // in the area's own units (window coordinates or drawable pixels)
};

// The picture in an area of w x h: the largest size of its shape that fits, centred.
PictureBox FitPicture(int w, int h);

// A point of the area as 0..1 from the left and top of the picture. False over the bars.
bool AreaToPicture(const PictureBox& box, float ax, float ay, float& x, float& y);

// The window factor on a desktop whose usable area is w x h: the largest whole k, at least 1, for
// which 800k x 600k fits in 85% of it.
int WindowFactor(int usableW, int usableH);

// True when a window placed at place lies wholly within the usable area of one of the screens and
// is at least a quarter of the picture (200 x 150): a remembered place is only taken when it does.
bool PlaceFits(const WindowPlace& place, const std::vector<WindowPlace>& screens);
