// The real PostgreSQL the score server's tests run against, from scripts/scores-postgres.sh: the
// cluster ctest starts for all of them (TW_TEST_POSTGRES, when that folder holds one), or else one
// started for this test program alone and removed when it ends.
#pragma once

#include <string>
#include <vector>

// The URL of a new, empty database for `name` (any text; dropped first if a test left it behind).
// Empty when no PostgreSQL server is installed; `why` then says so.
std::string FreshPostgresDatabase(const std::string& name, std::string& why);

// Runs statements on the database at `url` (libpq, as the store does); the first column of the last
// statement's rows, as text. Fails the test when the database refuses.
std::vector<std::string> PostgresQuery(const std::string& url, const std::string& sql);

// A cluster of its own, for a test that stops and starts its database: started by the script,
// removed by the destructor. Url() is empty when no PostgreSQL server is installed.
class TOwnCluster {
 public:
  TOwnCluster();
  ~TOwnCluster();
  TOwnCluster(const TOwnCluster&) = delete;
  TOwnCluster& operator=(const TOwnCluster&) = delete;
  const std::string& Url() const { return FUrl; }
  // "halt" or "resume"; true when the script succeeded.
  bool Script(const std::string& command);

 private:
  std::string FDir, FUrl;
};

// The script's exit status for "no PostgreSQL server installed".
inline constexpr int kPostgresAbsent = 3;
