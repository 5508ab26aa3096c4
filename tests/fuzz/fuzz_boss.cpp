// "data\boss.dat", the restart record, as a player's folder could hold it: a whole record naming a
// state a restart writes is taken (its saved state and menu scene become the start-up's) and the
// file is removed, so a restart is resumed once; an in-game state needs its saved game, which this
// folder lacks, so it starts afresh; a short record or another state is kept as "boss.dat.bad" and
// the program starts afresh.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/GameState.h"
#include "core/Settings.h"

namespace {
const char* const kFile = "data\\boss.dat";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteUserFile(kFile, data, size);
  FuzzRemoveUserFile("data\\boss.dat.bad");
  SetGameState(gsMainMenu);
  MenuScene = 1;
  FuzzWatchAllocations();
  LoadStartupFiles();
  FuzzCheckAllocations(size, 1, 64 * 1024);

  std::string left, bad;
  FUZZ_CHECK(!FuzzReadUserFile(kFile, left));
  const bool whole = size >= sizeof(TRestartRecord);
  if (whole && ResumableState(data[1]) && !IsInGameState(data[1])) {
    FUZZ_CHECK(RestartRecord.Restarted == 1);
    FUZZ_CHECK(GameState == data[1]);
    FUZZ_CHECK(MenuScene == (data[2] != 0 ? 1 : 0));
    FUZZ_CHECK(!FuzzReadUserFile("data\\boss.dat.bad", bad));
  } else if (whole && ResumableState(data[1])) {
    FUZZ_CHECK(RestartRecord.Restarted == 0);
    FUZZ_CHECK(GameState == gsMainMenu && MenuScene == 1);
    FUZZ_CHECK(!FuzzReadUserFile("data\\boss.dat.bad", bad));
  } else {
    FUZZ_CHECK(RestartRecord.Restarted == 0);
    FUZZ_CHECK(GameState == gsMainMenu && MenuScene == 1);
    FUZZ_CHECK(FuzzReadUserFile("data\\boss.dat.bad", bad));
    FUZZ_CHECK(bad == std::string(reinterpret_cast<const char*>(data), size));
  }
  return 0;
}
