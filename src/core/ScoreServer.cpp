/*
 * Tries each source in turn and returns the first address that ReadServerAddress accepts, in its
 * trimmed form. The file is read only when the sources before it gave nothing usable; if it cannot
 * be read it yields an empty line, which fails the check like any malformed address. The default
 * is returned without that check.
 */
#include "core/ScoreServer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/SimOptions.h"
#include "engine/FileRead.h"
#include "engine/Paths.h"
#include "protocol/ScoreProtocol.h"

namespace {

constexpr size_t kMaxAddressLength = 1024;

// Read like every other outside file: only a regular file, never blocking, a few KiB at most.
std::string FirstLineOfServerFile() {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(ResolveUserPath("data\\server.txt"), 64 * 1024, bytes) != TFileRead::Ok) return {};
  std::string line(bytes.begin(), bytes.end());
  // Notepad and other editors on Windows begin a UTF-8 file with a byte-order mark.
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  line = line.substr(0, line.find_first_of("\r\n"));
  // One character over the limit is kept on purpose: a line of 1500 is cut to 1025 and still
  // refused, not shortened into a different address that passes.
  if (line.size() > kMaxAddressLength + 1) line.resize(kMaxAddressLength + 1);
  while (!line.empty() && (line.back() == '\0' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

}  // namespace

bool ReadServerAddress(std::string_view address, std::string& normalised) {
  if (address.size() > kMaxAddressLength) return false;
  size_t hostStart = 0;
  if (address.substr(0, 7) == "http://")
    hostStart = 7;
  else if (address.substr(0, 8) == "https://")
    hostStart = 8;
  else
    return false;
  for (char c : address)
    if (c <= ' ' || c >= 0x7F || c == '?' || c == '#') return false;
  while (address.size() > hostStart && address.back() == '/') address.remove_suffix(1);
  if (address.size() == hostStart || address[hostStart] == '/') return false;
  normalised = std::string(address);
  return true;
}

std::string ScoreServerAddress() {
  std::string address;
  if (!SimScoreServer.empty() && ReadServerAddress(SimScoreServer, address)) return address;
  if (const char* setting = std::getenv("TUMBLEWICK_SCORE_SERVER"))
    if (ReadServerAddress(setting, address)) return address;
  if (ReadServerAddress(FirstLineOfServerFile(), address)) return address;
  return std::string(kDefaultScoreServer);
}
