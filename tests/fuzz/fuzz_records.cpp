// "data\records.dat" and its backup "data\records.dat.bak", both as a player's folder could hold
// them (one input split in two, either may be missing): start-up always ends with a good table in
// memory (names at most 10 letters) and a good table in the file; a whole file is never replaced, a
// short one falls back on a whole backup, then on the defaults, and is kept as ".bad".
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/GameState.h"
#include "core/Settings.h"

namespace {

const char* const kFile = "data\\records.dat";
const char* const kBackup = "data\\records.dat.bak";
constexpr size_t kTable = sizeof(TRecordRow) * 10;

// The table as start-up keeps it: names longer than the field cut to 10 letters.
std::string Clamped(const std::string& bytes) {
  TRecordRow rows[10];
  std::memcpy(rows, bytes.data(), kTable);
  for (TRecordRow& row : rows)
    if (row.Name.Length > 10) row.Name.Length = 10;
  return std::string(reinterpret_cast<const char*>(rows), kTable);
}

std::string InMemory() {
  return std::string(reinterpret_cast<const char*>(Records), kTable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  // The first byte says which files exist: bit 0 the table, bit 1 the backup.
  const uint8_t present = size > 0 ? data[0] : 3;
  FuzzParts parts(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  const std::string table = parts.Next(), backup = parts.Next(true);
  FuzzRemoveUserFile(kFile);
  FuzzRemoveUserFile(kBackup);
  FuzzRemoveUserFile("data\\records.dat.bad");
  FuzzRemoveUserFile("data\\boss.dat");
  if (present & 1) FuzzWriteUserFile(kFile, reinterpret_cast<const uint8_t*>(table.data()), table.size());
  if (present & 2) FuzzWriteUserFile(kBackup, reinterpret_cast<const uint8_t*>(backup.data()), backup.size());
  std::memset(Records, 0xA5, sizeof Records);
  FuzzWatchAllocations();
  LoadStartupFiles();
  FuzzCheckAllocations(size, 1, 64 * 1024);

  for (const TRecordRow& row : Records) FUZZ_CHECK(row.Name.Length <= 10);
  TRecordRow defaults[10] = {};
  FillDefaultRecords(defaults);
  const std::string defaultTable(reinterpret_cast<const char*>(defaults), kTable);
  std::string onDisk, bad;
  FUZZ_CHECK(FuzzReadUserFile(kFile, onDisk));
  const bool tableWhole = (present & 1) && table.size() >= kTable;
  const bool backupWhole = (present & 2) && backup.size() >= kTable;
  if (tableWhole) {
    FUZZ_CHECK(InMemory() == Clamped(table));
    FUZZ_CHECK(onDisk == table);
    return 0;
  }
  FUZZ_CHECK(onDisk == InMemory());
  if (!(present & 1)) {
    // A first start: the defaults, whatever a stray backup holds.
    FUZZ_CHECK(InMemory() == defaultTable);
    return 0;
  }
  FUZZ_CHECK(InMemory() == (backupWhole ? Clamped(backup) : defaultTable));
  FUZZ_CHECK(FuzzReadUserFile("data\\records.dat.bad", bad) && bad == table);
  return 0;
}
