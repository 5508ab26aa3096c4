// Several tumblewick-scores processes on one PostgreSQL database, as behind a load balancer: any
// process answers any request, a token is redeemed once wherever and however it is sent, the limits
// count every process's requests, and a database that goes away and comes back is survived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "Backends.h"
#include "Postgres.h"
#include "ServerProcess.h"
#include "protocol/ScoreProtocol.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kNoLimits = {"--limits", "100000000,100000000"};

std::string SubmitTarget(const std::string& name, int32_t score, const std::string& token) {
  return std::string(kSubmitQuery) + ToSymbols(ToBits(SubmissionMessage(name, score, token, "")));
}

// A token from the server on `port`, or "" (with the status in `status`).
std::string IssueToken(httplib::Client& client, int* status = nullptr) {
  auto reply = client.Get(std::string(kVersionQuery).c_str());
  if (status) *status = reply ? reply->status : -1;
  return reply && reply->status == 200 ? EchoedField(reply->body) : std::string();
}

class MultiProcessTest : public ::testing::Test {
 protected:
  fs::path Dir;
  std::string Url;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("tw-multi-" + TestName() + "-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    std::string why;
    Url = FreshPostgresDatabase(TestName(), why);
    if (Url.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::unique_ptr<TServerProcess> Start(const std::string& name, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--db", Url});
    auto server = std::make_unique<TServerProcess>(arguments, (Dir / (name + ".log")).string());
    EXPECT_TRUE(server->Started()) << server->Log();
    return server;
  }
};

TEST_F(MultiProcessTest, ATokenIssuedByOneIsRedeemedOnceEvenWhenBothRaceForIt) {
  auto a = Start("a", kNoLimits), b = Start("b", kNoLimits);
  ASSERT_TRUE(a->Started() && b->Started());
  httplib::Client issuer("127.0.0.1", a->Port());
  httplib::Client toA("127.0.0.1", a->Port()), toB("127.0.0.1", b->Port());
  for (httplib::Client* client : {&issuer, &toA, &toB}) {
    client->set_keep_alive(true);
    client->set_read_timeout(10, 0);
  }

  // Issued at one, redeemed at the other: once.
  std::string token = IssueToken(issuer);
  EXPECT_EQ(toB.Get(SubmitTarget("across", 1, token).c_str())->status, 200);
  EXPECT_EQ(toA.Get(SubmitTarget("across", 1, token).c_str())->status, 403);
  EXPECT_EQ(toB.Get(SubmitTarget("across", 1, token).c_str())->status, 403);

  // Both processes sent the same submission at the same moment, a thousand times.
  constexpr int kRounds = 1000;
  std::string target;
  int statusA = 0, statusB = 0;
  std::barrier start(3), done(3);
  auto racer = [&](httplib::Client& client, int& status) {
    for (int round = 0; round < kRounds; ++round) {
      start.arrive_and_wait();
      auto reply = client.Get(target.c_str());
      status = reply ? reply->status : -1;
      done.arrive_and_wait();
    }
  };
  std::thread raceA(racer, std::ref(toA), std::ref(statusA)), raceB(racer, std::ref(toB), std::ref(statusB));
  std::map<std::pair<int, int>, int> outcomes;
  for (int round = 0; round < kRounds; ++round) {
    target = SubmitTarget("r" + std::to_string(round), round, IssueToken(issuer));
    start.arrive_and_wait();
    done.arrive_and_wait();
    ++outcomes[{std::min(statusA, statusB), std::max(statusA, statusB)}];
  }
  raceA.join();
  raceB.join();
  EXPECT_EQ(outcomes, (std::map<std::pair<int, int>, int>{{{200, 403}, kRounds}}));
  EXPECT_EQ(PostgresQuery(Url, "SELECT count(*) FROM scores"),
            std::vector<std::string>{std::to_string(kRounds + 1)});
  EXPECT_EQ(a->Stop(), 0);
  EXPECT_EQ(b->Stop(), 0);
}

TEST_F(MultiProcessTest, RateLimitsCountTheRequestsOfEveryProcess) {
  auto a = Start("a", {"--limits", "4,12"}), b = Start("b", {"--limits", "4,12"});
  ASSERT_TRUE(a->Started() && b->Started());
  // Four exchanges, alternating: each a version request at one and the submission at the other.
  for (int i = 0; i < 4; ++i) {
    TServerProcess& first = i % 2 ? *a : *b;
    TServerProcess& second = i % 2 ? *b : *a;
    auto version = first.Get(std::string(kVersionQuery));
    ASSERT_EQ(version->status, 200);
    EXPECT_EQ(second.Get(SubmitTarget("s", i, EchoedField(version->body)))->status, 200) << i;
  }
  // The fifth submission is over the limit at both.
  std::string token = EchoedField(a->Get(std::string(kVersionQuery))->body);
  EXPECT_EQ(a->Get(SubmitTarget("s", 5, token))->status, 429);
  EXPECT_EQ(b->Get(SubmitTarget("s", 5, token))->status, 429);
  // Five version requests so far; seven more are allowed in all, whichever process gets them.
  for (int i = 0; i < 7; ++i) EXPECT_EQ((i % 2 ? a : b)->Get(std::string(kVersionQuery))->status, 200) << i;
  EXPECT_EQ(a->Get(std::string(kVersionQuery))->status, 429);
  EXPECT_EQ(b->Get(std::string(kVersionQuery))->status, 429);
  EXPECT_EQ(PostgresQuery(Url, "SELECT count(*) FROM scores"), std::vector<std::string>{"4"});
}

TEST_F(MultiProcessTest, ThePageOfEachShowsTheRowsWrittenThroughEither) {
  auto a = Start("a", kNoLimits), b = Start("b", kNoLimits);
  ASSERT_TRUE(a->Started() && b->Started());
  EXPECT_EQ(a->Get(SubmitTarget("viaA", 100, EchoedField(a->Get(std::string(kVersionQuery))->body)))->status,
            200);
  EXPECT_EQ(b->Get(SubmitTarget("viaB", 200, EchoedField(b->Get(std::string(kVersionQuery))->body)))->status,
            200);
  for (TServerProcess* server : {a.get(), b.get()}) {
    std::string page = server->Get(std::string(kScoresPageQuery))->body;
    EXPECT_NE(page.find("<td>viaA</td>"), std::string::npos) << page;
    EXPECT_LT(page.find("<td>viaB</td>"), page.find("<td>viaA</td>")) << "best first";
    std::string json = server->Get("/api/scores")->body;
    EXPECT_NE(json.find("\"name\":\"viaA\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\":\"viaB\""), std::string::npos) << json;
  }
}

// No server at the address: the wait is given up after --db-wait with one line that names the
// database without its password.
TEST(ScoresStartUp, AnUnreachableDatabaseEndsTheServerWithOneClearLine) {
  const fs::path log =
      fs::temp_directory_path() / ("tw-scores-unreachable-" + std::to_string(::getpid()) + ".log");
  const auto began = Clock::now();
  TServerProcess server({"--db", "postgresql://tw:s3cret@127.0.0.1:1/scores", "--db-wait", "1"}, log.string(),
                        10);
  EXPECT_FALSE(server.Started());
  EXPECT_EQ(server.WaitExit(10), 1);
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  EXPECT_GE(seconds, 1.0) << "it did not wait";
  EXPECT_LT(seconds, 8.0);
  std::string text = server.Log();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("cannot reach the database postgresql://tw:***@127.0.0.1:1/scores"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  fs::remove(log);
}

// Clients that keep playing while the database is stopped and started again under two servers.
TEST(ScoresRestart, TheDatabaseRestartedUnderLoadGives503ThenServesAgainWithin5s) {
  TOwnCluster cluster;
  if (cluster.Url().empty()) GTEST_SKIP() << "PostgreSQL: no PostgreSQL server installed";
  const fs::path dir = fs::temp_directory_path() / ("tw-scores-restart-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> arguments = {"--db", cluster.Url(), "--limits", "100000000,100000000"};
  TServerProcess a(arguments, (dir / "a.log").string()), b(arguments, (dir / "b.log").string());
  ASSERT_TRUE(a.Started() && b.Started()) << a.Log() << b.Log();

  // Phase 0: up; 1: stopped; 2: starting again and up. Each reply is counted by the phase it was
  // asked and answered in, and by status.
  std::atomic<int> phase{0};
  std::atomic<bool> quit{false};
  std::mutex lock;
  std::map<std::tuple<int, int, int>, int> replies;  // (asked, answered, status) -> count
  std::map<int, Clock::time_point> firstStored;      // server port -> first exchange stored in phase 2
  std::atomic<int> stored{0}, refused{0};
  auto client = [&](int versionPort, int submitPort, int id) {
    httplib::Client version("127.0.0.1", versionPort), submit("127.0.0.1", submitPort);
    for (httplib::Client* c : {&version, &submit}) {
      c->set_keep_alive(true);
      c->set_read_timeout(10, 0);
    }
    for (int n = 0; !quit; ++n) {
      int asked = phase, status = 0;
      std::string token = IssueToken(version, &status);
      int answered = phase;
      if (!token.empty()) {
        auto reply = submit.Get(SubmitTarget("c" + std::to_string(id), n, token).c_str());
        status = reply ? reply->status : -1;
        answered = phase;
      }
      std::lock_guard<std::mutex> guard(lock);
      ++replies[{asked, answered, status}];
      if (status == 200) ++stored;
      if (status == 503 && asked == 1 && answered == 1) ++refused;
      if (status == 200 && asked == 2 && !firstStored.count(submitPort))
        firstStored[submitPort] = Clock::now();
    }
  };
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back(client, i % 2 ? a.Port() : b.Port(), i % 2 ? b.Port() : a.Port(), i);
  auto waitFor = [](const std::function<bool()>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done() && Clock::now() < deadline) std::this_thread::yield();
    return done();
  };

  EXPECT_TRUE(waitFor([&] { return stored >= 100; }, 20)) << "no load before the stop";
  ASSERT_TRUE(cluster.Script("halt"));
  phase = 1;
  EXPECT_TRUE(waitFor([&] { return refused >= 20; }, 20)) << "no 503 while the database is down";
  // A third server started now waits for the database.
  TServerProcess late(arguments, (dir / "late.log").string(), 0);
  // Phase 2 begins as the database starts: a reply while the script is still returning may come
  // from the database already up, and is no reply "while it was down".
  phase = 2;
  ASSERT_TRUE(cluster.Script("resume"));
  const auto back = Clock::now();
  EXPECT_TRUE(waitFor(
      [&] {
        std::lock_guard<std::mutex> guard(lock);
        return firstStored.size() == 2;
      },
      10));
  EXPECT_TRUE(late.WaitListening(10)) << late.Log();
  quit = true;
  for (std::thread& thread : clients) thread.join();

  for (const auto& [port, when] : firstStored)
    EXPECT_LT(std::chrono::duration<double>(when - back).count(), 5.0) << "server on port " << port;
  for (const auto& [key, count] : replies) {
    const auto [asked, answered, status] = key;
    EXPECT_TRUE(status == 200 || status == 503) << count << " replies " << status;
    if (asked == 1 && answered == 1) {
      EXPECT_EQ(status, 503) << count << " replies while the database was down";
    }
  }
  EXPECT_EQ(
      late.Get(SubmitTarget("late", 1, EchoedField(late.Get(std::string(kVersionQuery))->body)))->status,
      200);
  // Nothing half-written: every used token has its row and every row its used token.
  const std::string rows = PostgresQuery(cluster.Url(), "SELECT count(*) FROM scores").at(0);
  EXPECT_EQ(PostgresQuery(cluster.Url(), "SELECT count(*) FROM tokens WHERE used_at IS NOT NULL").at(0),
            rows);
  EXPECT_LE(stored + 1, std::stoi(rows));
  EXPECT_EQ(a.Stop(), 0);
  EXPECT_EQ(b.Stop(), 0);
  EXPECT_EQ(late.Stop(), 0);
  fs::remove_all(dir);
}

}  // namespace
