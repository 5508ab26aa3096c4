// The SQLite store: one connection in WAL mode with a busy timeout, used by one request at a time.
#include <sqlite3.h>

#include <mutex>

#include "ScoreStore.h"

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tokens (
  token TEXT PRIMARY KEY,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX IF NOT EXISTS tokens_expiry ON tokens (expires_at);
CREATE TABLE IF NOT EXISTS scores (
  id INTEGER PRIMARY KEY,
  name_mik BLOB NOT NULL,
  name TEXT NOT NULL,
  country_mik BLOB NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  submitted_at INTEGER NOT NULL,
  client_address TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, submitted_at, id);
CREATE INDEX IF NOT EXISTS scores_country_best ON scores (country, score DESC, submitted_at, id);
CREATE TABLE IF NOT EXISTS request_counts (
  address TEXT NOT NULL,
  kind INTEGER NOT NULL,
  minute INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (address, kind, minute)
);
)SQL";

class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : FDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &FStatement, nullptr) != SQLITE_OK)
      throw EStoreError(std::string("prepare: ") + sqlite3_errmsg(db));
  }
  ~TStatement() { sqlite3_finalize(FStatement); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(FStatement, index, value));
    return *this;
  }
  TStatement& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(FStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  TStatement& BindBlob(int index, const std::string& bytes) {
    Check(
        sqlite3_bind_blob(FStatement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    int result = sqlite3_step(FStatement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw EStoreError(std::string("step: ") + sqlite3_errmsg(FDb));
  }
  int64_t Int(int column) { return sqlite3_column_int64(FStatement, column); }
  std::string Text(int column) {
    const void* data = sqlite3_column_blob(FStatement, column);
    int size = sqlite3_column_bytes(FStatement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
  }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) throw EStoreError(std::string("bind: ") + sqlite3_errmsg(FDb));
  }
  sqlite3* FDb;
  sqlite3_stmt* FStatement = nullptr;
};

class TSqliteStore : public TScoreStore {
 public:
  explicit TSqliteStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
      sqlite3_close(FDb);
      throw EStoreError("cannot open " + file + ": " + message);
    }
    sqlite3_busy_timeout(FDb, 5000);
    try {
      Execute("PRAGMA journal_mode=WAL");
      Execute("PRAGMA synchronous=NORMAL");
      Execute("BEGIN IMMEDIATE");
      Execute(kSchema);
      Execute("COMMIT");
    } catch (...) {
      sqlite3_close(FDb);
      throw;
    }
  }

  ~TSqliteStore() override { sqlite3_close(FDb); }

  void AddToken(const std::string& token, int64_t now, int64_t expires) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    TStatement(FDb, "DELETE FROM tokens WHERE expires_at <= ?").Bind(1, now).Step();
    TStatement(FDb, "INSERT INTO tokens (token, expires_at) VALUES (?, ?)")
        .Bind(1, token)
        .Bind(2, expires)
        .Step();
    transaction.Commit();
  }

  bool RedeemAndStore(const std::string& token, const TScoreRow& row) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    TStatement(FDb, "UPDATE tokens SET used_at = ?1 WHERE token = ?2 AND used_at IS NULL AND expires_at > ?1")
        .Bind(1, row.Time)
        .Bind(2, token)
        .Step();
    if (sqlite3_changes(FDb) != 1) return false;
    TStatement insert(FDb,
                      "INSERT INTO scores (name_mik, name, country_mik, country, score, submitted_at, "
                      "client_address) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.BindBlob(1, row.NameMik).Bind(2, row.Name).BindBlob(3, row.CountryMik).Bind(4, row.Country);
    insert.Bind(5, row.Score).Bind(6, row.Time).Bind(7, row.Address).Step();
    transaction.Commit();
    return true;
  }

  std::vector<TScoreRow> Best(const std::string& country, int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    const char* sql =
        country.empty()
            ? "SELECT name_mik, name, country_mik, country, score, submitted_at, client_address FROM scores "
              "ORDER BY score DESC, submitted_at, id LIMIT ?1"
            : "SELECT name_mik, name, country_mik, country, score, submitted_at, client_address FROM scores "
              "WHERE country = ?2 ORDER BY score DESC, submitted_at, id LIMIT ?1";
    TStatement select(FDb, sql);
    select.Bind(1, limit);
    if (!country.empty()) select.Bind(2, country);
    std::vector<TScoreRow> rows;
    while (select.Step()) {
      TScoreRow row;
      row.NameMik = select.Text(0);
      row.Name = select.Text(1);
      row.CountryMik = select.Text(2);
      row.Country = select.Text(3);
      row.Score = select.Int(4);
      row.Time = select.Int(5);
      row.Address = select.Text(6);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::vector<std::string> Countries(int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    TStatement select(FDb,
                      "SELECT DISTINCT country FROM scores WHERE country <> '' ORDER BY country LIMIT ?");
    select.Bind(1, limit);
    std::vector<std::string> countries;
    while (select.Step()) countries.push_back(select.Text(0));
    return countries;
  }

  bool CountRequest(const std::string& address, TRequestKind kind, int64_t minute, int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    if (minute != FLastPrunedMinute) {
      TStatement(FDb, "DELETE FROM request_counts WHERE minute < ?").Bind(1, minute).Step();
      FLastPrunedMinute = minute;
    }
    TStatement count(FDb,
                     "INSERT INTO request_counts (address, kind, minute, count) VALUES (?, ?, ?, 1) "
                     "ON CONFLICT (address, kind, minute) DO UPDATE SET count = count + 1 RETURNING count");
    count.Bind(1, address).Bind(2, static_cast<int64_t>(kind)).Bind(3, minute);
    int64_t seen = count.Step() ? count.Int(0) : 0;
    while (count.Step()) {
    }
    transaction.Commit();
    return seen <= limit;
  }

 private:
  // Rolls back unless committed.
  class TTransaction {
   public:
    explicit TTransaction(TSqliteStore& store) : FStore(store) { FStore.Execute("BEGIN IMMEDIATE"); }
    ~TTransaction() {
      if (!FDone) sqlite3_exec(FStore.FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      FStore.Execute("COMMIT");
      FDone = true;
    }

   private:
    TSqliteStore& FStore;
    bool FDone = false;
  };

  void Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw EStoreError(message);
    }
  }

  std::mutex FLock;
  sqlite3* FDb = nullptr;
  int64_t FLastPrunedMinute = -1;
};

}  // namespace

std::unique_ptr<TScoreStore> OpenSqliteStore(const std::string& file) {
  return std::make_unique<TSqliteStore>(file);
}
