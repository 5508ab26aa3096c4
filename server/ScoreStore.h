// Where the score server keeps everything it knows: the one-time tokens, the per-address request
// counts and the rows. One small interface, so that another database can stand in for SQLite.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct TScoreRow {
  std::string NameMik, Name;        // the font's bytes, and UTF-8
  std::string CountryMik, Country;  // likewise
  int64_t Score = 0;
  int64_t Time = 0;  // Unix seconds
  int64_t Id = 0;    // the row's number in the database; filled by Newest only
};

enum class TRequestKind { Version = 1, Submission = 2 };

// A failure of the database itself (not of the request).
struct EStoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The database could not be reached at all (not started yet, restarting, a wrong address): worth
// trying again later, unlike a database that answers with a refusal.
struct EStoreUnreachable : EStoreError {
  using EStoreError::EStoreError;
};

class TScoreStore {
 public:
  virtual ~TScoreStore() = default;

  // Keeps a freshly issued token until `expires` (Unix seconds); forgets tokens expired by `now`.
  virtual void AddToken(const std::string& token, int64_t now, int64_t expires) = 0;
  // Marks the token used if it was issued, is unexpired at row.Time and unused, and stores the row:
  // both in one transaction, or neither. False when the token does not qualify.
  virtual bool RedeemAndStore(const std::string& token, const TScoreRow& row) = 0;
  // The best `limit` rows, best first (an equal score: the earlier first); only those of `country`
  // (UTF-8) when it is not empty.
  virtual std::vector<TScoreRow> Best(const std::string& country, int limit) = 0;
  // The latest `limit` rows, newest first, with their Id.
  virtual std::vector<TScoreRow> Newest(int limit) = 0;
  // The countries of the stored rows, sorted, at most `limit`.
  virtual std::vector<std::string> Countries(int limit) = 0;
  // Counts one request of `kind` from `address` in the minute `minute`; false when that makes more
  // than `limit`.
  virtual bool CountRequest(const std::string& address, TRequestKind kind, int64_t minute, int limit) = 0;
  // Deletes the counts of the minutes before `minute`: an address is kept only for its minute.
  virtual void ForgetCounts(int64_t minute) = 0;
  // Throws EStoreError unless the store answers (and, for SQLite, still is the file it was opened on).
  virtual void Check() = 0;
};

// A consistent copy of the SQLite database `file` in `copy` (created readable by its owner only),
// made by SQLite's online backup while servers go on writing to it. Throws EStoreError.
void BackupSqlite(const std::string& file, const std::string& copy);

// Opens (and creates on first use) the SQLite store in `file`. Throws EStoreError.
std::unique_ptr<TScoreStore> OpenSqliteStore(const std::string& file);
// Opens the PostgreSQL store at a connection URL ("postgresql://USER:PASSWORD@HOST:PORT/DB?..."),
// creating or migrating its tables. Throws EStoreUnreachable when no connection can be made, else
// EStoreError.
std::unique_ptr<TScoreStore> OpenPostgresStore(const std::string& url);

// True for "postgresql://" and "postgres://" URLs.
bool IsPostgresUrl(const std::string& db);
// The store `db` names: a PostgreSQL URL, or else a SQLite file. Other URLs ("mysql://...") are refused
// rather than taken for a file name.
std::unique_ptr<TScoreStore> OpenStore(const std::string& db);
// OpenStore, tried again with growing pauses (0.1 s doubling up to 2 s) while the database is
// unreachable, for `waitSeconds` at most; then the last EStoreUnreachable is thrown.
std::unique_ptr<TScoreStore> OpenStoreWaiting(const std::string& db, double waitSeconds);
// `db` fit for a log: a URL's password (in its user part or as a "password" parameter) replaced by "***".
std::string RedactedDb(const std::string& db);
