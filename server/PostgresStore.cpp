// The PostgreSQL store, for several server processes on one database: a pool of connections, one per
// request under way, each operation one transaction. A connection that broke is dropped and the next
// request makes a new one, so the store recovers by itself when the database comes back.
#include <libpq-fe.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "ScoreStore.h"
#include "StoreSql.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long one operation may take, all its statements together: a database that hangs rather than
// fails gives an error in this time, not a worker held for ever. Under the game's 10 s.
constexpr auto kOperationTime = std::chrono::milliseconds(4500);

// A transaction that lost a race with another (serialisation failure, deadlock): worth running again.
struct EStoreConflict : EStoreError {
  using EStoreError::EStoreError;
};

// PostgreSQL's advisory lock key that serialises the schema migrations of processes starting together.
constexpr int64_t kMigrationLock = 0x54776b5363727321;  // "TwkScrs!"

// One line of libpq's message, without the trailing newline.
std::string Message(const char* text) {
  std::string line = text ? text : "";
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line.empty() ? "unknown error" : line;
}

// Valid UTF-8 without NUL: the only text a PostgreSQL text parameter takes. Other text cannot match
// anything stored, since everything stored is such text.
bool IsStorableText(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0) return false;
    size_t extra = 0;
    uint32_t code = lead, least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Parameters of one statement: numbers and text as text, bytes as bytes.
class TParams {
 public:
  TParams& Int(int64_t value) {
    FValues.push_back(std::to_string(value));
    FFormats.push_back(0);
    return *this;
  }
  TParams& Text(const std::string& text) {
    FValues.push_back(text);
    FFormats.push_back(1);  // binary text is the bytes themselves, with their length
    return *this;
  }
  TParams& Bytes(const std::string& bytes) {
    FValues.push_back(bytes);
    FFormats.push_back(1);
    FTypes.resize(FValues.size(), 0);
    FTypes.back() = 17;  // bytea
    return *this;
  }

  int Count() const { return static_cast<int>(FValues.size()); }
  std::vector<const char*> Values() const {
    std::vector<const char*> values;
    for (const std::string& value : FValues) values.push_back(value.c_str());
    return values;
  }
  std::vector<int> Lengths() const {
    std::vector<int> lengths;
    for (const std::string& value : FValues) lengths.push_back(static_cast<int>(value.size()));
    return lengths;
  }
  const std::vector<int>& Formats() const { return FFormats; }
  std::vector<Oid> Types() const {
    std::vector<Oid> types(FTypes.begin(), FTypes.end());
    types.resize(FValues.size(), 0);
    return types;
  }

 private:
  std::vector<std::string> FValues;
  std::vector<int> FFormats;
  std::vector<Oid> FTypes;
};

// A query's result, read in binary: bytes and text as they are, integers in network order.
class TResult {
 public:
  explicit TResult(PGresult* result) : FResult(result) {}
  ~TResult() { PQclear(FResult); }
  TResult(TResult&& other) noexcept : FResult(std::exchange(other.FResult, nullptr)) {}
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;

  bool Ok() const {
    ExecStatusType status = PQresultStatus(FResult);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }

  int Rows() const { return PQntuples(FResult); }
  bool IsNull(int row, int column) const { return PQgetisnull(FResult, row, column) != 0; }
  std::string Bytes(int row, int column) const {
    return std::string(PQgetvalue(FResult, row, column),
                       static_cast<size_t>(PQgetlength(FResult, row, column)));
  }
  int64_t Int(int row, int column) const {
    const auto* data = reinterpret_cast<const unsigned char*>(PQgetvalue(FResult, row, column));
    const int length = PQgetlength(FResult, row, column);
    if (length != 2 && length != 4 && length != 8)
      throw EStoreError("an integer of " + std::to_string(length) + " bytes");
    uint64_t value = data[0] & 0x80 ? ~uint64_t{0} : 0;
    for (int i = 0; i < length; ++i) value = (value << 8) | data[i];
    return static_cast<int64_t>(value);
  }

 private:
  PGresult* FResult;
};

// Row `i` of kBest or kNewest: name, country, score and time, in their order.
TScoreRow ReadRow(const TResult& result, int i) {
  TScoreRow row;
  row.NameMik = result.Bytes(i, 0);
  row.Name = result.Bytes(i, 1);
  row.CountryMik = result.Bytes(i, 2);
  row.Country = result.Bytes(i, 3);
  row.Score = result.Int(i, 4);
  row.Time = result.Int(i, 5);
  return row;
}

class TPostgresStore;

// A pooled connection for one operation, in one transaction that is rolled back unless committed.
class TSession {
 public:
  explicit TSession(TPostgresStore& store);
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // One statement with its parameters. Throws EStoreError when the database refuses it.
  TResult Run(const char* sql, const TParams& params = {});
  // Statements without parameters, in one text.
  void Script(const std::string& sql) { Simple(sql.c_str()); }
  void Commit() {
    Simple("COMMIT");
    FCommitted = true;
  }

 private:
  void Simple(const char* sql);
  // Sends what `send` sends and waits, until the deadline at most, for its last result. A database
  // that does not answer in time loses this connection (EStoreUnreachable); a refusal is EStoreError,
  // or EStoreConflict for a serialisation failure or a deadlock.
  TResult Await(bool sent);
  void Drop() {
    PQfinish(FConnection);
    FConnection = nullptr;
  }
  TPostgresStore& FStore;
  PGconn* FConnection = nullptr;
  bool FCommitted = false;
  bool FTimedOut = false;
  Clock::time_point FDeadline = Clock::now() + kOperationTime;
};

// Runs `operation` (one transaction) again once when it lost a race with another transaction.
template <typename F>
auto Retried(F&& operation) {
  try {
    return operation();
  } catch (const EStoreConflict&) {
    return operation();
  }
}

class TPostgresStore : public TScoreStore {
 public:
  explicit TPostgresStore(std::string url) : FUrl(std::move(url)) {
    // A URL libpq cannot read is refused at once, not waited for: libpq finds that before it tries
    // the network. Its reason may quote the URL, password and all, so it is not passed on.
    PGconn* probe = PQconnectStartParams(kKeys, Values().data(), 1);
    const bool malformed = !probe || PQstatus(probe) == CONNECTION_BAD;
    PQfinish(probe);
    if (malformed)
      throw EStoreError(
          "the PostgreSQL URL is malformed or has an unknown option (postgresql://USER@HOST:PORT/DB "
          "expected)");
    PGconn* connection = Connect();
    Give(connection);
    TSession session(*this);
    session.Run("SELECT pg_advisory_xact_lock($1)", TParams().Int(kMigrationLock));
    StoreSql::MigrateSchema(
        TSqlDialect::Postgres,
        {[&](const std::string& sql) { session.Script(sql); },
         [&]() -> std::optional<int64_t> {
           TResult read = session.Run(StoreSql::kReadVersion);
           if (read.Rows() == 0 || read.IsNull(0, 0)) return std::nullopt;
           return read.Int(0, 0);
         },
         [&](int64_t version) { session.Run(StoreSql::kWriteVersion, TParams().Int(version)); }});
    session.Commit();
  }

  void AddToken(const std::string& token, int64_t now, int64_t expires) override {
    // Expired tokens are forgotten once a minute per process, not at every token: processes deleting
    // the same rows at once would wait on each other. A token is checked for its expiry anyway.
    const bool prune = FLastTokenPruneMinute.exchange(now / 60) != now / 60;
    Retried([&] {
      TSession session(*this);
      if (prune) session.Run(StoreSql::kPruneTokens, TParams().Int(now));
      session.Run(StoreSql::kAddToken, TParams().Text(token).Int(expires));
      session.Commit();
    });
  }

  bool RedeemAndStore(const std::string& token, const TScoreRow& row) override {
    if (!IsStorableText(token)) return false;
    return Retried([&] {
      TSession session(*this);
      if (session.Run(StoreSql::kRedeemToken, TParams().Int(row.Time).Text(token)).Rows() != 1) return false;
      session.Run(StoreSql::kStoreRow, TParams()
                                           .Bytes(row.NameMik)
                                           .Text(row.Name)
                                           .Bytes(row.CountryMik)
                                           .Text(row.Country)
                                           .Int(row.Score)
                                           .Int(row.Time));
      session.Commit();
      return true;
    });
  }

  std::vector<TScoreRow> Best(const std::string& country, int limit) override {
    if (!IsStorableText(country)) return {};
    TSession session(*this);
    TResult result = country.empty()
                         ? session.Run(StoreSql::kBest, TParams().Int(limit))
                         : session.Run(StoreSql::kBestOfCountry, TParams().Text(country).Int(limit));
    std::vector<TScoreRow> rows;
    for (int i = 0; i < result.Rows(); ++i) rows.push_back(ReadRow(result, i));
    session.Commit();
    return rows;
  }

  std::vector<TScoreRow> Newest(int limit) override {
    TSession session(*this);
    TResult result = session.Run(StoreSql::kNewest, TParams().Int(limit));
    std::vector<TScoreRow> rows;
    for (int i = 0; i < result.Rows(); ++i) {
      rows.push_back(ReadRow(result, i));
      rows.back().Id = result.Int(i, 6);
    }
    session.Commit();
    return rows;
  }

  std::vector<std::string> Countries(int limit) override {
    TSession session(*this);
    TResult result = session.Run(StoreSql::kCountries, TParams().Int(limit));
    std::vector<std::string> countries;
    for (int i = 0; i < result.Rows(); ++i) countries.push_back(result.Bytes(i, 0));
    session.Commit();
    return countries;
  }

  bool CountRequest(const std::string& address, TRequestKind kind, int64_t minute, int limit) override {
    // Each process forgets the past minutes once a minute; the deletes of two processes agree.
    const bool prune = FLastPrunedMinute.exchange(minute) != minute;
    return Retried([&] {
      TSession session(*this);
      if (prune) session.Run(StoreSql::kPruneCounts, TParams().Int(minute));
      TResult count = session.Run(StoreSql::kCountRequest,
                                  TParams().Text(address).Int(static_cast<int64_t>(kind)).Int(minute));
      const int64_t seen = count.Rows() == 1 ? count.Int(0, 0) : 0;
      session.Commit();
      return seen <= limit;
    });
  }

  void ForgetCounts(int64_t minute) override {
    FLastPrunedMinute = minute;
    Retried([&] {
      TSession session(*this);
      session.Run(StoreSql::kPruneCounts, TParams().Int(minute));
      session.Commit();
    });
  }

  void Check() override {
    TSession session(*this);
    session.Run("SELECT 1");
    session.Commit();
  }

  // An idle connection of the pool, or a new one.
  PGconn* Take() {
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (!FIdle.List.empty()) {
        PGconn* connection = FIdle.List.back();
        FIdle.List.pop_back();
        return connection;
      }
    }
    return Connect();
  }

  // Back to the pool when it is sound and outside a transaction; closed otherwise.
  void Give(PGconn* connection) {
    if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE) {
      std::lock_guard<std::mutex> guard(FLock);
      FIdle.List.push_back(connection);
      return;
    }
    PQfinish(connection);
  }

  // The connection's settings: the earlier ones are defaults that the URL may override.
  static constexpr const char* kKeys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  std::array<const char*, 4> Values() const { return {"3", "tumblewick-scores", FUrl.c_str(), nullptr}; }

  // Throws EStoreUnreachable. Never puts the URL in a message: it may hold the password.
  PGconn* Connect() {
    PGconn* connection = PQconnectdbParams(kKeys, Values().data(), 1);
    if (!connection) throw EStoreUnreachable("out of memory for a PostgreSQL connection");
    if (PQstatus(connection) != CONNECTION_OK) {
      std::string message = Message(PQerrorMessage(connection));
      PQfinish(connection);
      throw EStoreUnreachable(message);
    }
    // Notices ("relation already exists, skipping") are no news for the log.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
  }

 private:
  std::string FUrl;
  std::mutex FLock;
  // Closed with the store, also when its constructor fails after the first connection.
  struct TIdle {
    std::vector<PGconn*> List;
    ~TIdle() {
      for (PGconn* connection : List) PQfinish(connection);
    }
  } FIdle;
  std::atomic<int64_t> FLastPrunedMinute{-1};
  std::atomic<int64_t> FLastTokenPruneMinute{-1};
};

TSession::TSession(TPostgresStore& store) : FStore(store) {
  // A pooled connection may have died while idle (the database restarted): nothing was done on it
  // yet, so one fresh connection is tried before the request fails.
  FConnection = FStore.Take();
  if (PQstatus(FConnection) == CONNECTION_OK) {
    try {
      Simple("BEGIN");
      return;
    } catch (const EStoreError&) {
      // A database that hangs is not asked again; one that refused keeps its sound connection.
      if (FTimedOut) throw;
      if (FConnection && PQstatus(FConnection) == CONNECTION_OK) {
        FStore.Give(std::exchange(FConnection, nullptr));
        throw;
      }
    }
  }
  if (FConnection) Drop();
  FConnection = FStore.Connect();
  try {
    Simple("BEGIN");
  } catch (...) {
    if (FConnection) Drop();
    throw;
  }
}

TSession::~TSession() {
  if (!FConnection) return;
  if (!FCommitted && PQstatus(FConnection) == CONNECTION_OK) {
    // The rollback gets a moment of its own when the operation's time is spent.
    FDeadline = std::max(FDeadline, Clock::now() + std::chrono::milliseconds(500));
    try {
      Simple("ROLLBACK");
    } catch (const EStoreError&) {
    }
  }
  if (FConnection) FStore.Give(FConnection);
}

TResult TSession::Run(const char* sql, const TParams& params) {
  std::vector<const char*> values = params.Values();
  std::vector<int> lengths = params.Lengths();
  std::vector<Oid> types = params.Types();
  return Await(PQsendQueryParams(FConnection, sql, params.Count(), types.data(), values.data(),
                                 lengths.data(), params.Formats().data(), 1) == 1);
}

void TSession::Simple(const char* sql) { Await(PQsendQuery(FConnection, sql) == 1); }

TResult TSession::Await(bool sent) {
  if (!sent) {
    std::string message = Message(PQerrorMessage(FConnection));
    if (PQstatus(FConnection) != CONNECTION_OK) {
      Drop();
      throw EStoreUnreachable(message);
    }
    throw EStoreError(message);
  }
  // Sent in full before waiting for the answer.
  for (;;) {
    const int flushed = PQflush(FConnection);
    if (flushed == 0) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - Clock::now());
    pollfd wait{PQsocket(FConnection), POLLOUT, 0};
    if (flushed < 0 || left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) < 0) break;
  }
  PGresult* last = nullptr;
  for (;;) {
    while (!PQisBusy(FConnection)) {
      PGresult* next = PQgetResult(FConnection);
      if (!next) {
        if (!last) break;
        TResult result(last);
        if (result.Ok()) return result;
        const char* state = PQresultErrorField(last, PG_DIAG_SQLSTATE);
        const std::string message = Message(PQresultErrorMessage(last));
        if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0))
          throw EStoreConflict(message);
        if (PQstatus(FConnection) != CONNECTION_OK) {
          Drop();
          throw EStoreUnreachable(message);
        }
        throw EStoreError(message);
      }
      PQclear(last);
      last = next;
    }
    if (PQstatus(FConnection) != CONNECTION_OK) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - Clock::now());
    pollfd wait{PQsocket(FConnection), POLLIN, 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) == 0) {
      PQclear(last);
      Drop();
      FTimedOut = true;
      throw EStoreUnreachable("the database did not answer within " +
                              std::to_string(kOperationTime.count()) + " ms");
    }
    if (PQconsumeInput(FConnection) == 0) break;
  }
  PQclear(last);
  std::string message = Message(PQerrorMessage(FConnection));
  Drop();
  throw EStoreUnreachable(message);
}

}  // namespace

std::unique_ptr<TScoreStore> OpenPostgresStore(const std::string& url) {
  return std::make_unique<TPostgresStore>(url);
}
