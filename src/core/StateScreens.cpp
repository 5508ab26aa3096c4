/*
 * Holds one table of hooks indexed by the state byte: registration copies a screen into each
 * listed slot, and the runners read GameState afresh on each call.
 */
#include "core/StateScreens.h"

#include <array>

#include "core/GameState.h"

namespace {

// 256 slots cover every uint8_t value, so lookups need no range check.
std::array<TStateScreen, 256> Screens{};

}  // namespace

void RegisterScreen(std::initializer_list<uint8_t> states, const TStateScreen& screen) {
  for (uint8_t state : states) Screens[state] = screen;
}

const TStateScreen& ScreenOf(uint8_t state) {
  return Screens[state];
}

void RunKeysOfState() {
  if (auto keys = ScreenOf(GameState).Keys) keys();
}

void RunHoverOfState(double x, double y) {
  if (auto hover = ScreenOf(GameState).Hover) hover(x, y);
}

void RunClickOfState(double x, double y) {
  if (auto click = ScreenOf(GameState).Click) click(x, y);
}

void DrawScreenOfState() {
  if (auto draw = ScreenOf(GameState).Draw) draw();
}

void ShowScreenOfState() {
  if (auto show = ScreenOf(GameState).Show) show();
}
