// Kept apart from the game's headers: the scene's font type and the game's Font handle share a name.
#include "SpriteSnapshot.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "engine/Scene.h"

namespace {

// The sort key. Priority comes first, so the list runs by layer, then by picture and place; scale,
// angle and A settle the order of sprites that share a place.
auto Key(const TSpriteView& v) {
  return std::make_tuple(v.Priority, v.Picture, v.X, v.Y, v.ScaleX, v.ScaleY, v.Angle, v.A);
}

std::string Describe(const TSpriteView& v) {
  std::ostringstream out;
  // Only the picture hash is printed in hex. Without std::dec the integer layer at the end would
  // come out in hex as well.
  out << "picture " << std::hex << v.Picture << std::dec << " at (" << v.X << ", " << v.Y << ") scale ("
      << v.ScaleX << ", " << v.ScaleY << ") angle " << v.Angle << " colour (" << v.R << ", " << v.G << ", "
      << v.B << ", " << v.A << ") layer " << v.Priority;
  return out.str();
}

// Picture and layer must be equal exactly. The caller's tolerance applies to the place alone;
// scale and colour may differ by 1e-4 and angle by 1e-3, which absorbs rounding but not a visible
// change.
bool Same(const TSpriteView& a, const TSpriteView& b, float tolerance) {
  auto near = [](float x, float y, float tol) { return std::fabs(x - y) <= tol; };
  return a.Picture == b.Picture && a.Priority == b.Priority && near(a.X, b.X, tolerance) &&
         near(a.Y, b.Y, tolerance) && near(a.ScaleX, b.ScaleX, 1e-4f) && near(a.ScaleY, b.ScaleY, 1e-4f) &&
         near(a.Angle, b.Angle, 1e-3f) && near(a.R, b.R, 1e-4f) && near(a.G, b.G, 1e-4f) &&
         near(a.B, b.B, 1e-4f) && near(a.A, b.A, 1e-4f);
}

}  // namespace

// The views hold copied values and no pointers into the scene, so a list taken before a restart
// can still be compared after the scene has been made anew.
std::vector<TSpriteView> ShownSprites(THandle except) {
  std::vector<TSpriteView> views;
  for (const auto& [handle, sprite] : TheScene().sprites) {
    if (!sprite.shown || handle == except) continue;
    const Picture* picture = sprite.texture != 0 ? TexturePicture(sprite.texture) : nullptr;
    // A sprite without a picture draws nothing.
    if (picture == nullptr) continue;
    views.push_back({picture->hash, sprite.location.x, sprite.location.y, sprite.scale.x, sprite.scale.y,
                     sprite.angle, sprite.r, sprite.g, sprite.b, sprite.a, sprite.priority});
  }
  std::sort(views.begin(), views.end(),
            [](const TSpriteView& a, const TSpriteView& b) { return Key(a) < Key(b); });
  return views;
}

// Matching searches the whole actual list, so the order of the two lists decides no result, only
// the order in which differences are named.
std::string CompareSprites(const std::vector<TSpriteView>& expected, const std::vector<TSpriteView>& actual,
                           float tolerance) {
  // Each expected sprite takes the first unmatched actual one that shows the same.
  std::vector<bool> used(actual.size(), false);
  std::string differences;
  int listed = 0;
  // Counts every difference but describes only the first eight, which keeps a failure message
  // readable when whole screens differ.
  auto note = [&](const char* what, const TSpriteView& v) {
    if (++listed <= 8) differences += std::string(differences.empty() ? "" : "; ") + what + Describe(v);
  };
  for (const TSpriteView& e : expected) {
    bool found = false;
    for (size_t i = 0; i < actual.size() && !found; ++i) {
      if (used[i] || !Same(e, actual[i], tolerance)) continue;
      // An actual sprite can serve one expected sprite only: if two equal ones are expected and
      // one is shown, the second is reported missing.
      used[i] = true;
      found = true;
    }
    if (!found) note("missing: ", e);
  }
  // Whatever no expected sprite took is extra. Without this pass, a screen with additional sprites
  // would compare as equal.
  for (size_t i = 0; i < actual.size(); ++i)
    if (!used[i]) note("extra: ", actual[i]);
  // With 11 differences the text ends in "; and 3 more".
  if (listed > 8) differences += "; and " + std::to_string(listed - 8) + " more";
  return differences;
}
