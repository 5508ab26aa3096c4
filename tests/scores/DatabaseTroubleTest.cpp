// The PostgreSQL store when its database hangs rather than fails, and when a transaction loses a race
// with another: the server answers 503 in bounded time and goes on serving, and a lost race is run
// again once, so that a row is kept exactly once or not at all.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "Postgres.h"
#include "ServerProcess.h"
#include "protocol/ScoreProtocol.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kNoLimits = {"--limits", "100000000,100000000"};

// The most a request may take while the database hangs: the store gives up after 4.5 s, and a loaded
// machine (two cores, the sanitizers) adds to that.
constexpr double kHungReplySeconds = 7.0;

std::string SubmitTarget(const std::string& name, int32_t score, const std::string& token) {
  return std::string(kSubmitQuery) + ToSymbols(ToBits(SubmissionMessage(name, score, token, "")));
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct TTimedReply {
  int Status = -1;  // -1: no reply
  std::string Body;
  double Seconds = 0;
};

// One request on a connection of its own, timed from its sending to its reply.
TTimedReply Ask(int port, const std::string& target) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  const auto start = Clock::now();
  auto reply = client.Get(target.c_str());
  TTimedReply timed;
  timed.Seconds = SecondsSince(start);
  if (reply) {
    timed.Status = reply->status;
    timed.Body = reply->body;
  }
  return timed;
}

std::string IssueToken(int port) {
  TTimedReply reply = Ask(port, std::string(kVersionQuery));
  return reply.Status == 200 ? EchoedField(reply.Body) : std::string();
}

// A connection of the test's own to the database, for holding locks against the server's. A statement
// can be sent and its end awaited later, while it waits on a lock.
class TPgSession {
 public:
  explicit TPgSession(const std::string& url) : FConnection(PQconnectdb(url.c_str())) {
    if (PQstatus(FConnection) != CONNECTION_OK)
      ADD_FAILURE() << "cannot connect: " << PQerrorMessage(FConnection);
    PQsetNoticeProcessor(
        FConnection, [](void*, const char*) {}, nullptr);
  }
  ~TPgSession() { PQfinish(FConnection); }
  TPgSession(const TPgSession&) = delete;
  TPgSession& operator=(const TPgSession&) = delete;

  // Runs `sql` to its end; "" when it succeeded, else the SQLSTATE and message.
  std::string Run(const std::string& sql) {
    if (!Send(sql)) return "not sent";
    return Await(30);
  }
  bool Send(const std::string& sql) { return PQsendQuery(FConnection, sql.c_str()) == 1; }
  // Waits (at most `seconds`) for the end of what was sent; "" when it succeeded, "timeout" when it
  // did not end, else the SQLSTATE and message of its failure.
  std::string Await(double seconds) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::string outcome;
    for (;;) {
      while (!PQisBusy(FConnection)) {
        PGresult* result = PQgetResult(FConnection);
        if (!result) return outcome;
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && outcome.empty()) {
          const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
          outcome = std::string(state ? state : "?????") + " " + PQresultErrorMessage(result);
        }
        PQclear(result);
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return "timeout";
      pollfd wait{PQsocket(FConnection), POLLIN, 0};
      poll(&wait, 1, static_cast<int>(left.count()));
      if (PQconsumeInput(FConnection) == 0)
        return std::string("connection lost: ") + PQerrorMessage(FConnection);
    }
  }

 private:
  PGconn* FConnection;
};

// Waits (at most `seconds`) until `done` holds; whether it did.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto start = Clock::now();
  while (!done()) {
    if (SecondsSince(start) > seconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The database stops answering (its processes stopped, nothing closed): every request that needs it
// gets 503 within the bound, also those that must make a new connection, while the rest is answered
// at once; when the database goes on, the server serves again, and the submission refused meanwhile
// can be sent again and is kept.
TEST(ScoresHungDatabase, RequestsGet503InBoundedTimeAndTheServerServesAgainWhenItAnswers) {
  TOwnCluster cluster;
  if (cluster.Url().empty()) GTEST_SKIP() << "PostgreSQL: no PostgreSQL server installed";
  const fs::path log = fs::temp_directory_path() / ("tw-scores-hung-" + std::to_string(::getpid()) + ".log");
  std::vector<std::string> arguments = {"--db", cluster.Url()};
  arguments.insert(arguments.end(), kNoLimits.begin(), kNoLimits.end());
  TServerProcess server(arguments, log.string());
  ASSERT_TRUE(server.Started()) << server.Log();
  const int port = server.Port();

  ASSERT_EQ(Ask(port, SubmitTarget("before", 10, IssueToken(port))).Status, 200);
  const std::string pending = IssueToken(port);
  ASSERT_FALSE(pending.empty());
  // Several pooled connections, as a server under load has: the first round below waits on them.
  {
    std::vector<std::future<TTimedReply>> warm;
    for (int i = 0; i < 4; ++i) warm.push_back(std::async(std::launch::async, Ask, port, "/healthz"));
    for (auto& reply : warm) ASSERT_EQ(reply.get().Status, 200);
  }

  ASSERT_TRUE(cluster.Script("freeze"));
  // Round 1 waits on the pooled connections, round 2 on new ones (those of round 1 were given up).
  // Each request of a round has a connection of its own and is sent 0.2 s after the one before: none
  // may wait behind another.
  const std::vector<std::string> targets = {SubmitTarget("hung", 20, pending), std::string(kScoresPageQuery),
                                            "/api/scores", "/healthz", std::string(kVersionQuery)};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::future<TTimedReply>> replies;
    for (const std::string& target : targets) {
      replies.push_back(std::async(std::launch::async, Ask, port, target));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Meanwhile a request that needs no database is answered at once.
    TTimedReply other = Ask(port, "/nothing-here");
    EXPECT_EQ(other.Status, 404);
    EXPECT_LT(other.Seconds, 1.5);
    for (size_t i = 0; i < targets.size(); ++i) {
      TTimedReply reply = replies[i].get();
      EXPECT_EQ(reply.Status, 503) << targets[i];
      EXPECT_LT(reply.Seconds, kHungReplySeconds) << targets[i];
    }
  }
  EXPECT_NE(server.Log().find("the database did not answer within"), std::string::npos) << server.Log();

  ASSERT_TRUE(cluster.Script("thaw"));
  int status = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        status = Ask(port, SubmitTarget("hung", 20, pending)).Status;
        return status != 503;
      },
      10))
      << "still 503 after 10 s";
  EXPECT_EQ(status, 200);
  EXPECT_EQ(Ask(port, "/healthz").Status, 200);
  EXPECT_EQ(Ask(port, SubmitTarget("after", 30, IssueToken(port))).Status, 200);
  EXPECT_EQ(PostgresQuery(cluster.Url(), "SELECT string_agg(name, ',' ORDER BY score) FROM scores"),
            std::vector<std::string>{"before,hung,after"});
  EXPECT_EQ(server.Stop(), 0);
  fs::remove(log);
}

// How the test makes the server's transaction lose a race.
enum class TConflict {
  // The test locks the scores table, waits until the server's transaction (which has updated its
  // token's row) waits on that lock, then locks the tokens table: a deadlock that the server's session
  // detects, as the test's session looks for one after 20 s only. Given up, the server's transaction
  // hands the tokens table to the test at once, so the next attempt waits until the test lets it go.
  Deadlock,
  // The database's transactions are REPEATABLE READ, and the test commits an update of the token's row
  // while the server's transaction waits to update it: a serialisation failure.
  ConcurrentUpdate,
};

struct TConflictCase {
  const char* Name;
  TConflict Conflict;
  int Failures;  // how many of the server's attempts fail
  int Status;    // the submission's reply
  int RowsKept;
};

class PostgresConflictTest : public ::testing::TestWithParam<TConflictCase> {};

TEST_P(PostgresConflictTest, ATransactionThatLostARaceIsRunOnceMore) {
  const TConflictCase& test = GetParam();
  std::string why;
  const std::string url = FreshPostgresDatabase(std::string("conflict_") + test.Name, why);
  if (url.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
  // Set before the server connects: its sessions start with these.
  const char* setting = test.Conflict == TConflict::Deadlock
                            ? "deadlock_timeout = ''2s''"
                            : "default_transaction_isolation = ''repeatable read''";
  PostgresQuery(url, std::string("DO $$BEGIN EXECUTE format('ALTER DATABASE %I SET ") + setting +
                         "', current_database()); END$$");
  const fs::path log = fs::temp_directory_path() / ("tw-scores-conflict-" + std::string(test.Name) + "-" +
                                                    std::to_string(::getpid()) + ".log");
  std::vector<std::string> arguments = {"--db", url};
  arguments.insert(arguments.end(), kNoLimits.begin(), kNoLimits.end());
  TServerProcess server(arguments, log.string());
  ASSERT_TRUE(server.Started()) << server.Log();
  const std::string token = IssueToken(server.Port());
  ASSERT_FALSE(token.empty());

  TPgSession holder(url);
  ASSERT_EQ(holder.Run("SET deadlock_timeout = '20s'"), "");
  ASSERT_EQ(holder.Run("BEGIN"), "");
  ASSERT_EQ(holder.Run(test.Conflict == TConflict::Deadlock
                           ? "LOCK TABLE scores IN SHARE MODE"
                           : "UPDATE tokens SET expires_at = expires_at WHERE token = '" + token + "'"),
            "");
  // Whether a session of the server waits on a lock (on the scores table only, with `scores`).
  auto serverWaits = [&](bool scores) {
    const std::vector<std::string> count = PostgresQuery(
        url, std::string("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                         "WHERE NOT l.granted AND a.application_name = 'tumblewick-scores' "
                         "AND a.datname = current_database()") +
                 (scores ? " AND l.locktype = 'relation' AND l.relation = 'scores'::regclass" : ""));
    return !count.empty() && count[0] != "0";
  };

  auto reply = std::async(std::launch::async, Ask, server.Port(), SubmitTarget("raced", 77, token));
  if (test.Conflict == TConflict::Deadlock) {
    for (int failure = 1; failure <= test.Failures; ++failure) {
      SCOPED_TRACE("failure " + std::to_string(failure));
      ASSERT_TRUE(WaitFor([&] { return serverWaits(true); }, 10)) << "the server's insert does not wait";
      ASSERT_EQ(holder.Run("SAVEPOINT tokens"), "");
      ASSERT_TRUE(holder.Send("LOCK TABLE tokens IN SHARE MODE"));
      // Ends when the server's transaction was given up: it held the tokens table.
      ASSERT_EQ(holder.Await(15), "") << "the test's session lost instead of the server's";
      // The tokens table is free again for the server's next attempt, the scores table still locked.
      if (failure < test.Failures) {
        ASSERT_EQ(holder.Run("ROLLBACK TO SAVEPOINT tokens"), "");
      }
    }
    // Released: an attempt beyond those expected would now succeed.
    ASSERT_EQ(holder.Run("ROLLBACK"), "");
  } else {
    ASSERT_TRUE(WaitFor([&] { return serverWaits(false); }, 10)) << "the server's update does not wait";
    ASSERT_EQ(holder.Run("COMMIT"), "");
  }
  ASSERT_EQ(reply.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(reply.get().Status, test.Status);
  EXPECT_EQ(PostgresQuery(url, "SELECT count(*) FROM scores"),
            std::vector<std::string>{std::to_string(test.RowsKept)});
  EXPECT_EQ(PostgresQuery(url, "SELECT count(*) FROM tokens WHERE used_at IS NOT NULL"),
            std::vector<std::string>{std::to_string(test.RowsKept)});
  // The server's sessions report their deadlocks to the statistics when they end.
  EXPECT_EQ(server.Stop(), 0);
  if (test.Conflict == TConflict::Deadlock) {
    std::vector<std::string> deadlocks;
    WaitFor(
        [&] {
          deadlocks =
              PostgresQuery(url, "SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()");
          return deadlocks == std::vector<std::string>{std::to_string(test.Failures)};
        },
        5);
    EXPECT_EQ(deadlocks, std::vector<std::string>{std::to_string(test.Failures)});
  }
  fs::remove(log);
}

INSTANTIATE_TEST_SUITE_P(Conflicts, PostgresConflictTest,
                         ::testing::Values(TConflictCase{"DeadlockOnce", TConflict::Deadlock, 1, 200, 1},
                                           TConflictCase{"DeadlockTwice", TConflict::Deadlock, 2, 503, 0},
                                           TConflictCase{"SerialisationFailureOnce",
                                                         TConflict::ConcurrentUpdate, 1, 200, 1}),
                         [](const ::testing::TestParamInfo<TConflictCase>& test) { return test.param.Name; });

}  // namespace
