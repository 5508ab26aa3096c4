// "data\scene.dat" as a player's folder could hold it, beside a saved game of the sizes the input
// names: the reader takes a record whole or not at all, never past its end, and a record it takes
// is exactly what the writer makes of it again.
//
// Input: bytes 0..2 give the saved game's numbers of platforms, bonuses and walkers, then one byte
// per bonus its kind (1..6), then the record. The record's own digest is taken as the saved game's,
// so that the checks behind it are reached.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/SavedGame.h"
#include "game/SceneRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  TSavedGame saved;
  saved.Platforms.resize(data[0] % (kMaxSavedPlatforms + 1));
  saved.Bonuses.resize(data[1] % (kMaxSavedBonuses + 1));
  saved.Walkers.resize(data[2] % (kMaxSavedWalkers + 1));
  size_t at = 3;
  for (TSavedBonus& bonus : saved.Bonuses) bonus.Kind = at < size ? 1 + data[at++] % 6 : 1;
  const std::vector<uint8_t> bytes(data + std::min(at, size), data + size);
  uint64_t digest = 0;
  if (bytes.size() >= 14) std::memcpy(&digest, bytes.data() + 6, sizeof digest);

  TSceneRecord scene;
  std::string fault;
  if (!DecodeScene(bytes, saved, digest, scene, fault)) {
    if (fault.empty() || !scene.PlatformKinds.empty() || !scene.Layers.empty()) __builtin_trap();
    return 0;
  }
  if (scene.PlatformKinds.size() != saved.Platforms.size() || scene.Bonuses.size() != saved.Bonuses.size() ||
      scene.Walkers.size() != saved.Walkers.size() || EncodeScene(scene) != bytes)
    __builtin_trap();
  return 0;
}
