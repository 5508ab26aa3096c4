// The SQLite store: one connection in WAL mode with a busy timeout, used by one request at a time.
#include <sqlite3.h>

#include <mutex>

#include "ScoreStore.h"
#include "StoreSql.h"

namespace {

class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : FDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &FStatement, nullptr) != SQLITE_OK)
      throw EStoreError(std::string("prepare: ") + sqlite3_errmsg(db));
  }
  ~TStatement() { sqlite3_finalize(FStatement); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // Parameters are bound by their names $1, $2, ..., which the statements share with PostgreSQL.
  TStatement& Bind(int number, int64_t value) {
    Check(sqlite3_bind_int64(FStatement, Index(number), value));
    return *this;
  }
  TStatement& Bind(int number, const std::string& text) {
    Check(sqlite3_bind_text(FStatement, Index(number), text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  TStatement& BindBlob(int number, const std::string& bytes) {
    Check(sqlite3_bind_blob(FStatement, Index(number), bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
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
  bool IsNull(int column) { return sqlite3_column_type(FStatement, column) == SQLITE_NULL; }
  std::string Text(int column) {
    const void* data = sqlite3_column_blob(FStatement, column);
    int size = sqlite3_column_bytes(FStatement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
  }

 private:
  int Index(int number) {
    int index = sqlite3_bind_parameter_index(FStatement, ("$" + std::to_string(number)).c_str());
    if (index == 0) throw EStoreError("no parameter $" + std::to_string(number));
    return index;
  }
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
      TTransaction transaction(*this);
      StoreSql::MigrateSchema(
          TSqlDialect::Sqlite,
          {[this](const std::string& sql) { Execute(sql.c_str()); },
           [this]() -> std::optional<int64_t> {
             TStatement read(FDb, StoreSql::kReadVersion);
             if (!read.Step() || read.IsNull(0)) return std::nullopt;
             return read.Int(0);
           },
           [this](int64_t version) { TStatement(FDb, StoreSql::kWriteVersion).Bind(1, version).Step(); }});
      transaction.Commit();
    } catch (...) {
      sqlite3_close(FDb);
      throw;
    }
  }

  ~TSqliteStore() override { sqlite3_close(FDb); }

  void AddToken(const std::string& token, int64_t now, int64_t expires) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    TStatement(FDb, StoreSql::kPruneTokens).Bind(1, now).Step();
    TStatement(FDb, StoreSql::kAddToken).Bind(1, token).Bind(2, expires).Step();
    transaction.Commit();
  }

  bool RedeemAndStore(const std::string& token, const TScoreRow& row) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    {
      TStatement redeem(FDb, StoreSql::kRedeemToken);
      redeem.Bind(1, row.Time).Bind(2, token);
      if (!redeem.Step()) return false;
      while (redeem.Step()) {
      }
    }
    TStatement insert(FDb, StoreSql::kStoreRow);
    insert.BindBlob(1, row.NameMik).Bind(2, row.Name).BindBlob(3, row.CountryMik).Bind(4, row.Country);
    insert.Bind(5, row.Score).Bind(6, row.Time).Bind(7, row.Address).Step();
    transaction.Commit();
    return true;
  }

  std::vector<TScoreRow> Best(const std::string& country, int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    TStatement select(FDb, country.empty() ? StoreSql::kBest : StoreSql::kBestOfCountry);
    if (country.empty())
      select.Bind(1, limit);
    else
      select.Bind(1, country).Bind(2, limit);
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
    TStatement select(FDb, StoreSql::kCountries);
    select.Bind(1, limit);
    std::vector<std::string> countries;
    while (select.Step()) countries.push_back(select.Text(0));
    return countries;
  }

  bool CountRequest(const std::string& address, TRequestKind kind, int64_t minute, int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    TTransaction transaction(*this);
    if (minute != FLastPrunedMinute) {
      TStatement(FDb, StoreSql::kPruneCounts).Bind(1, minute).Step();
      FLastPrunedMinute = minute;
    }
    TStatement count(FDb, StoreSql::kCountRequest);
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
