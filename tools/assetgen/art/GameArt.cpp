// The game art: characters, creatures, raven, items, platforms, backgrounds and the status strip.
#include <string>

#include "Output.h"
#include "art/ArtParts.h"

void GenerateGameArt(Output& out) {
  out.WriteFile("data/sprite.x", SpriteModel());
  out.WriteFile("data/particle_clot.dds", ParticleClot());

  out.WriteFile("data/Sun.png", SunPicture());
  out.WriteFile("data/Menu_Cloud.png", MenuCloudPicture());
  // The argument only shifts the random seed, to 101 here and 102 below, so the two clouds differ
  // in puff radii and the heights derived from them.
  out.WriteFile("data/cloud1.png", CloudPicture(1));
  out.WriteFile("data/cloud2.png", CloudPicture(2));
  out.WriteFile("data/cursor.png", CursorPicture());
  out.WriteFile("data/Panel.png", PanelPicture());
  out.WriteFile("data/UFO.png", UfoPicture());
  out.WriteFile("data/clock.png", ClockPicture());
  out.WriteFile("data/Banana.png", BananaPicture());
  out.WriteFile("data/Pear.png", PearPicture());

  // The vines are the first entry and the landscape the second.
  out.WriteFile("data/Background.dat", BuildPack({MenuDecoration(), MenuBackground()}));
  out.WriteFile("data/GameBack.dat", BuildPack(GameBackgrounds()));
  out.WriteFile("data/Blocks.dat", BuildPack(BlockPictures()));
  // The greyed head comes before the bright one.
  out.WriteFile("data/Interface.dat", BuildPack(InterfaceIcons()));
  // Entries run from almost run out to full: the upper bulb's level is (n - 0.5) / 7, about 0.07
  // for the first and 0.93 for the seventh.
  out.WriteFile("data/Sandclock.dat", BuildPack(SandclockFrames()));

  out.WriteFile("data/Cosmonaut.dat", BuildPack(CosmonautFrames()));
  out.WriteFile("data/Cangoroo.dat", BuildPack(KangarooFrames()));
  out.WriteFile("data/Mouse.dat", BuildPack(MouseFrames()));
  out.WriteFile("data/Blue.dat", BuildPack(BlueFrames()));
  out.WriteFile("data/Toothy.dat", BuildPack(ToothyFrames()));
  out.WriteFile("data/Raven.dat", BuildPack(RavenFrames()));

  out.WriteFile("data/Banka.dat", BuildPack(ParcelFrames()));
  out.WriteFile("data/LifePlus.dat", BuildPack(LifePlusFrames()));
  out.WriteFile("data/Baloon.dat", BuildPack(BalloonFrames()));
  out.WriteFile("data/Diamond.dat", BuildPack(DiamondFrames()));
  out.WriteFile("data/Snow.dat", BuildPack(SnowFrames()));
}

void GenerateDesktopIcons(Output& out) {
  // Sizes 16 and 32 are the 48-pixel drawing scaled down, 16 by a factor of 1/3; from 48 up each
  // is drawn at its own resolution.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // The folder name must state the real pixel size, as in 48x48, because icon themes are
    // searched by it.
    out.WriteFile("hicolor/" + folder + "/apps/tumblewick.png", AppIcon(size));
  }
  out.WriteFile("hicolor/scalable/apps/tumblewick.svg", AppIconSvg());
}
