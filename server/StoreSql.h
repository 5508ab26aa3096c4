// The statements both stores run, written once: SQLite and PostgreSQL read the same text, with the
// parameters named $1, $2, ... and the few types the two dialects spell differently filled in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum class TSqlDialect { Sqlite, Postgres };

namespace StoreSql {

inline constexpr const char* kPruneTokens = "DELETE FROM tokens WHERE expires_at <= $1";
inline constexpr const char* kAddToken = "INSERT INTO tokens (token, expires_at) VALUES ($1, $2)";
// The redemption is this one conditional statement: of two redeemers of one token, racing or not,
// exactly one sees its row come back.
inline constexpr const char* kRedeemToken =
    "UPDATE tokens SET used_at = $1 WHERE token = $2 AND used_at IS NULL AND expires_at > $1 RETURNING token";
inline constexpr const char* kStoreRow =
    "INSERT INTO scores (name_mik, name, country_mik, country, score, submitted_at) "
    "VALUES ($1, $2, $3, $4, $5, $6)";
inline constexpr const char* kBest =
    "SELECT name_mik, name, country_mik, country, score, submitted_at FROM scores "
    "ORDER BY score DESC, submitted_at, id LIMIT $1";
inline constexpr const char* kBestOfCountry =
    "SELECT name_mik, name, country_mik, country, score, submitted_at FROM scores "
    "WHERE country = $1 ORDER BY score DESC, submitted_at, id LIMIT $2";
// The latest rows for the feed, newest first, with the row's number for the entries' ids.
inline constexpr const char* kNewest =
    "SELECT name_mik, name, country_mik, country, score, submitted_at, id FROM scores "
    "ORDER BY submitted_at DESC, id DESC LIMIT $1";
inline constexpr const char* kCountries =
    "SELECT DISTINCT country FROM scores WHERE country <> '' ORDER BY country LIMIT $1";
// The counts are kept only for their minute: they are the one place a client's address is written.
inline constexpr const char* kPruneCounts = "DELETE FROM request_counts WHERE minute < $1";
// Counted in one statement, so that the processes sharing the database add up rather than overwrite.
inline constexpr const char* kCountRequest =
    "INSERT INTO request_counts (address, kind, minute, count) VALUES ($1, $2, $3, 1) "
    "ON CONFLICT (address, kind, minute) DO UPDATE SET count = request_counts.count + 1 RETURNING count";

inline constexpr const char* kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr const char* kReadVersion = "SELECT max(version) FROM schema_version";
inline constexpr const char* kClearVersion = "DELETE FROM schema_version";
inline constexpr const char* kWriteVersion = "INSERT INTO schema_version (version) VALUES ($1)";

// The schema version this server writes.
inline constexpr int64_t kSchemaVersion = 2;

// The statements that take a database from version `to` - 1 to `to` (1 ... kSchemaVersion).
std::string Migration(TSqlDialect dialect, int64_t to);

// What the migration needs from a store, inside the one transaction the store has opened.
struct TSchemaAccess {
  std::function<void(const std::string&)> Run;          // statements without parameters
  std::function<std::optional<int64_t>()> ReadVersion;  // kReadVersion's value, if any
  std::function<void(int64_t)> WriteVersion;            // kWriteVersion with its parameter
};

// Creates the tables of a new database or brings an older one up to kSchemaVersion. A database of a
// newer version than this server knows is refused (EStoreError): this server would misread it.
void MigrateSchema(TSqlDialect dialect, const TSchemaAccess& access);

}  // namespace StoreSql
