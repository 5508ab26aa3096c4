#include "ScoreStore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// "scheme://" at the front: letters, digits, "+", "-" or "." before "://".
bool HasScheme(const std::string& db) {
  size_t colon = db.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(db[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

bool IsPostgresUrl(const std::string& db) {
  return StartsWith(db, "postgresql://") || StartsWith(db, "postgres://");
}

std::unique_ptr<TScoreStore> OpenStore(const std::string& db) {
  if (IsPostgresUrl(db)) return OpenPostgresStore(db);
  if (HasScheme(db))
    throw EStoreError("unsupported database URL " + RedactedDb(db) + " (postgresql:// expected)");
  return OpenSqliteStore(db);
}

std::string RedactedDb(const std::string& db) {
  if (!HasScheme(db)) return db;
  std::string out = db;
  // The user part "USER:PASSWORD@" ends at the last "@" before the parameters; a password may hold
  // a "/" that its writer forgot to encode, so the search does not stop at the path.
  const size_t authority = out.find("://") + 3;
  const size_t paramsAt = out.find_first_of("?#", authority);
  const size_t at = out.rfind('@', paramsAt == std::string::npos ? std::string::npos : paramsAt);
  if (at != std::string::npos && at >= authority) {
    const size_t colon = out.find(':', authority);
    if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
  }
  // "password=..." among the query parameters.
  const size_t query = out.find('?');
  for (size_t mark = query; mark != std::string::npos; mark = out.find('&', mark + 1)) {
    const size_t name = mark + 1;
    if (out.compare(name, 9, "password=") != 0) continue;
    const size_t end = out.find_first_of("&#", name);
    out.replace(name + 9, (end == std::string::npos ? out.size() : end) - name - 9, "***");
  }
  return out;
}

std::unique_ptr<TScoreStore> OpenStoreWaiting(const std::string& db, double waitSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));
  auto pause = std::chrono::milliseconds(100);
  for (;;) {
    try {
      return OpenStore(db);
    } catch (const EStoreUnreachable&) {
      const auto now = Clock::now();
      if (now >= deadline) throw;
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, Clock::duration(deadline - now)));
      pause = std::min(pause * 2, std::chrono::milliseconds(2000));
    }
  }
}
