// "data\settings.dat" as a player's folder could hold it, read at start-up: a whole record is taken
// as it stands (a country longer than 10 letters cut to 10) and the file is left alone; a short one
// gives the defaults, is kept as "settings.dat.bad" and replaced by a good file.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/GameState.h"
#include "core/Settings.h"

namespace {
const char* const kFile = "data\\settings.dat";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteUserFile(kFile, data, size);
  FuzzRemoveUserFile("data\\settings.dat.bad");
  FuzzRemoveUserFile("data\\boss.dat");
  std::memset(&Settings, 0xA5, sizeof Settings);
  FuzzWatchAllocations();
  LoadStartupFiles();
  FuzzCheckAllocations(size, 1, 64 * 1024);

  FUZZ_CHECK(Settings.Country.Length <= 10);
  std::string onDisk, bad;
  FUZZ_CHECK(FuzzReadUserFile(kFile, onDisk));
  if (size >= sizeof(TSettings)) {
    TSettings expected;
    std::memcpy(&expected, data, sizeof expected);
    if (expected.Country.Length > 10) expected.Country.Length = 10;
    FUZZ_CHECK(std::memcmp(&Settings, &expected, sizeof expected) == 0);
    FUZZ_CHECK(onDisk == std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(!FuzzReadUserFile("data\\settings.dat.bad", bad));
  } else {
    TSettings defaults;
    DefaultSettings(defaults);
    FUZZ_CHECK(std::memcmp(&Settings, &defaults, sizeof defaults) == 0);
    FUZZ_CHECK(onDisk == std::string(reinterpret_cast<const char*>(&defaults), sizeof defaults));
    FUZZ_CHECK(FuzzReadUserFile("data\\settings.dat.bad", bad));
    FUZZ_CHECK(bad == std::string(reinterpret_cast<const char*>(data), size));
  }
  return 0;
}
