// The pictures of the game art, one function per file or pack of the game folder.
#pragma once

#include <vector>

#include "Output.h"

using Frames = std::vector<Bytes>;

// Characters (one pack each, in the game's entry order).
Frames CosmonautFrames();
Frames KangarooFrames();
Frames MouseFrames();
Frames BlueFrames();
Frames ToothyFrames();
Frames RavenFrames();

// Items and bonuses.
Frames ParcelFrames();
Frames DiamondFrames();
Frames SnowFrames();
Frames LifePlusFrames();
Frames BalloonFrames();
Bytes BananaPicture();
Bytes PearPicture();
Bytes ClockPicture();

// The status strip and what sits on it.
Frames SandclockFrames();
Frames InterfaceIcons();
Bytes PanelPicture();
Bytes CursorPicture();
// The desktop icon, pixels x pixels.
Bytes AppIcon(int pixels);
Bytes AppIconSvg();

// Scenery.
Frames GameBackgrounds();
Frames BlockPictures();
Bytes MenuBackground();
Bytes MenuDecoration();
Bytes SunPicture();
Bytes MenuCloudPicture();
Bytes CloudPicture(int kind);
Bytes UfoPicture();

// The unit quad every sprite is drawn with, and the particles' soft round blob.
Bytes SpriteModel();
Bytes ParticleClot();
