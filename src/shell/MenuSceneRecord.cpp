/*
 * Copies the look of the menu scene into a TSceneMenu for the saved game, and puts such a record
 * back on the sprites and figures. Both directions share one layout: figure 0 is MenuZorblin, 1 to
 * 4 are the companions, and the ravens follow in a list of their own. Where MenuZorblin does not
 * exist, both stop after the sprites and the sun.
 */
#include "shell/MenuSceneRecord.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "engine/Engine.h"
#include "menus/ExitMenu.h"
#include "menus/MenuFigures.h"
#include "platform/Platform.h"

namespace {

bool Shown(THandle sprite) {
  return iSpriteShown(sprite) != 0;
}

void ShowIf(THandle sprite, bool shown) {
  if (shown)
    iSpriteShow(sprite);
  else
    iSpriteHide(sprite);
}

template <class TFigure>
TSceneFigure CaptureFigure(const TFigure& figure) {
  TSceneFigure out;
  out.X = static_cast<double>(figure.FX);
  out.Y = static_cast<double>(figure.FY);
  out.Direction = figure.FDirection;
  out.Frame = figure.FFrame;
  // The tick is kept as an age, which ApplyFigure turns back into a tick through RestoredTick.
  out.TickAge = TickAge(figure.FLastTick);
  out.Shown = Shown(figure.FSprite);
  return out;
}

template <class TFigure>
void ApplyFigure(TFigure& figure, const TSceneFigure& saved) {
  figure.Resume(saved.X, saved.Y, saved.Direction, saved.Frame, RestoredTick(saved.TickAge));
  // Visibility is set last, so the saved value holds whatever Resume does to the sprite.
  ShowIf(figure.FSprite, saved.Shown);
}

}  // namespace

TSceneMenu CaptureMenuScene() {
  TSceneMenu menu;
  // Any selection other than 2, or no exit menu at all, is recorded as 1.
  menu.DialogSelected = ExitMenu != nullptr && ExitMenu->FSelected == 2 ? 2 : 1;
  menu.Background = Shown(BackgroundSprite);
  menu.Decor = Shown(DecorSprite);
  menu.Sun = Shown(SunSprite);
  menu.Cloud = Shown(CloudSprite);
  menu.SunPhase = static_cast<double>(SunPhase);
  menu.SunAngle = static_cast<double>(SunAngle);
  if (MenuZorblin == nullptr) return menu;
  menu.Companion1 = MenuZorblin->FCompanion1;
  menu.Companion2 = MenuZorblin->FCompanion2;
  menu.Figures[0] = CaptureFigure(*MenuZorblin);
  for (int k = 0; k < 4; ++k) menu.Figures[k + 1] = CaptureFigure(*MenuCompanion(k));
  for (const TMenuRaven* raven : MenuRavens) {
    // At most four ravens are recorded; a fifth is left out.
    if (menu.Ravens.size() == 4) break;
    TSceneFigure figure = CaptureFigure(*raven);
    figure.TargetX = static_cast<double>(raven->FTargetX);
    menu.Ravens.push_back(figure);
  }
  return menu;
}

void ApplyMenuScene(const TSceneMenu& menu) {
  if (ExitMenu != nullptr) ExitMenu->FSelected = menu.DialogSelected;
  ShowIf(BackgroundSprite, menu.Background);
  ShowIf(DecorSprite, menu.Decor);
  ShowIf(SunSprite, menu.Sun);
  ShowIf(CloudSprite, menu.Cloud);
  // Phase and angle come first because the sprite's size and turn are computed from them: phase 0
  // gives scale 6.4, phase 2 pi gives 6.7.
  SunPhase = menu.SunPhase;
  SunAngle = menu.SunAngle;
  // The sun's size follows its phase, as the menu scene animates it.
  const float scale = static_cast<float>(std::sin(SunPhase / 4) * 0.3L + 6.4L);
  SunScale = Vector2(scale, scale);
  iSpriteScaleSet(SunSprite, SunScale);
  iSpriteOrientationSet(SunSprite, static_cast<float>(SunAngle));
  if (MenuZorblin == nullptr) return;
  MenuZorblin->FCompanion1 = menu.Companion1;
  MenuZorblin->FCompanion2 = menu.Companion2;
  ApplyFigure(*MenuZorblin, menu.Figures[0]);
  for (int k = 0; k < 4; ++k) ApplyFigure(*MenuCompanion(k), menu.Figures[k + 1]);
  // Stops at the shorter list: with four ravens and two records, the last two ravens stay as they
  // are.
  for (size_t i = 0; i < MenuRavens.size() && i < menu.Ravens.size(); ++i) {
    ApplyFigure(*MenuRavens[i], menu.Ravens[i]);
    MenuRavens[i]->FTargetX = menu.Ravens[i].TargetX;
  }
}
