// The SQLite store: one connection in WAL mode with a busy timeout, used by one request at a time.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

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

// A row of kBest or kNewest: name, country, score and time, in their order.
TScoreRow ReadRow(TStatement& select) {
  TScoreRow row;
  row.NameMik = select.Text(0);
  row.Name = select.Text(1);
  row.CountryMik = select.Text(2);
  row.Country = select.Text(3);
  row.Score = select.Int(4);
  row.Time = select.Int(5);
  return row;
}

// Creates `file` readable and writable by its owner only when it does not exist; SQLite then gives
// its WAL and shared-memory files the same permissions.
void CreatePrivate(const std::string& file) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

// Opens `file` in WAL mode, creating it when `create`. Throws EStoreError.
sqlite3* OpenFile(const std::string& file, bool create) {
  if (create) CreatePrivate(file);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw EStoreError("cannot open " + file + ": " + message);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

class TSqliteStore : public TScoreStore {
 public:
  explicit TSqliteStore(const std::string& file) : FFile(file) {
    FDb = OpenFile(file, true);
    try {
      Prepare();
    } catch (...) {
      sqlite3_close(FDb);
      throw;
    }
  }

  ~TSqliteStore() override { sqlite3_close(FDb); }

  void AddToken(const std::string& token, int64_t now, int64_t expires) override {
    std::lock_guard<std::mutex> guard(FLock);
    EnsureSameFile();
    TTransaction transaction(*this);
    TStatement(FDb, StoreSql::kPruneTokens).Bind(1, now).Step();
    TStatement(FDb, StoreSql::kAddToken).Bind(1, token).Bind(2, expires).Step();
    transaction.Commit();
  }

  bool RedeemAndStore(const std::string& token, const TScoreRow& row) override {
    std::lock_guard<std::mutex> guard(FLock);
    EnsureSameFile();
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
    insert.Bind(5, row.Score).Bind(6, row.Time).Step();
    // The row is acknowledged only when it went into the file the server was started on: the file
    // deleted or moved now leaves it uncommitted, and moved away during the commit, unanswered.
    EnsureSameFile();
    transaction.Commit();
    EnsureSameFile();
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
    while (select.Step()) rows.push_back(ReadRow(select));
    return rows;
  }

  std::vector<TScoreRow> Newest(int limit) override {
    std::lock_guard<std::mutex> guard(FLock);
    TStatement select(FDb, StoreSql::kNewest);
    select.Bind(1, limit);
    std::vector<TScoreRow> rows;
    while (select.Step()) {
      rows.push_back(ReadRow(select));
      rows.back().Id = select.Int(6);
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
    EnsureSameFile();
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

  void ForgetCounts(int64_t minute) override {
    std::lock_guard<std::mutex> guard(FLock);
    EnsureSameFile();
    TStatement(FDb, StoreSql::kPruneCounts).Bind(1, minute).Step();
    FLastPrunedMinute = minute;
  }

  void Check() override {
    std::lock_guard<std::mutex> guard(FLock);
    EnsureSameFile();
    TStatement(FDb, "SELECT count(*) FROM schema_version").Step();
  }

 private:
  // The pragmas and the schema, on a connection just opened.
  void Prepare() {
    SwitchToWal();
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
  }

  // Switching a new database to WAL needs it to itself for a moment, and SQLite answers "database
  // is locked" at once, without its busy timeout, while another process opens it at the same time:
  // tried again for up to the busy timeout.
  void SwitchToWal() {
    for (int waited = 0;; waited += 10) {
      try {
        Execute("PRAGMA journal_mode=WAL");
        return;
      } catch (const EStoreError&) {
        const int code = sqlite3_errcode(FDb);
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waited >= 5000) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Throws EStoreError when the open database is no longer the file named at the start (deleted,
  // replaced or moved away): what is written then would be lost. When a file is there again it is
  // opened in place of the old one, and the store serves again.
  void EnsureSameFile() {
    int moved = 0;
    if (sqlite3_file_control(FDb, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
      throw EStoreError("cannot check the database file " + FFile);
    if (!moved) return;
    struct stat info {};
    if (stat(FFile.c_str(), &info) != 0)
      throw EStoreError("the database file " + FFile + " was deleted or moved away");
    // The old connection must leave the WAL file at the name alone when it closes: that name now
    // belongs to the file put back.
    int persist = 1;
    sqlite3_file_control(FDb, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3* fresh = nullptr;
    try {
      fresh = OpenFile(FFile, false);
    } catch (const EStoreError& error) {
      throw EStoreError("the database file " + FFile + " was replaced and cannot be opened: " + error.what());
    }
    sqlite3_close(FDb);
    FDb = fresh;
    FLastPrunedMinute = -1;
    Prepare();
  }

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

  std::string FFile;
  std::mutex FLock;
  sqlite3* FDb = nullptr;
  int64_t FLastPrunedMinute = -1;
};

}  // namespace

void BackupSqlite(const std::string& file, const std::string& copy) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) throw EStoreError("no database file " + file);
  if (stat(copy.c_str(), &info) == 0) throw EStoreError(copy + " exists already");
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  auto closeBoth = [&] {
    sqlite3_close(target);
    sqlite3_close(source);
  };
  if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string message = source ? sqlite3_errmsg(source) : "out of memory";
    closeBoth();
    throw EStoreError("cannot open " + file + ": " + message);
  }
  sqlite3_busy_timeout(source, 5000);
  CreatePrivate(copy);
  if (sqlite3_open_v2(copy.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string message = target ? sqlite3_errmsg(target) : "out of memory";
    closeBoth();
    throw EStoreError("cannot create " + copy + ": " + message);
  }
  // The whole database in one step: one read transaction, so one consistent state, which WAL mode
  // lets the writers go on beside.
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    std::string message = sqlite3_errmsg(target);
    closeBoth();
    throw EStoreError("cannot back up to " + copy + ": " + message);
  }
  int result = SQLITE_OK;
  for (int tries = 0; tries < 100; ++tries) {
    result = sqlite3_backup_step(backup, -1);
    if (result != SQLITE_BUSY && result != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  sqlite3_backup_finish(backup);
  if (result != SQLITE_DONE) {
    std::string message = sqlite3_errstr(result);
    closeBoth();
    unlink(copy.c_str());
    throw EStoreError("the backup to " + copy + " failed: " + message);
  }
  closeBoth();
}

std::unique_ptr<TScoreStore> OpenSqliteStore(const std::string& file) {
  return std::make_unique<TSqliteStore>(file);
}
