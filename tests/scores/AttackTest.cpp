// tumblewick-scores under attack, as a real process on loopback: slow, idle and greedy clients,
// oversized headers, pipelining, a thousand clients at once, a stop with clients attached, the
// database file taken away while it serves, and a proxy's forwarded addresses. Every wait is bounded.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "ServerProcess.h"
#include "protocol/ScoreProtocol.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both figures lie far above what these tests send, so no 429 can mix with the statuses they
// check. The proxy test passes 10,2 instead and sees one client's third version request refused.
const std::vector<std::string> kNoLimits = {"--limits", "100000000,100000000"};

// The time bounds are the server's figures; under the sanitizers everything runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlow = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature check has an #if of its own because a compiler without __has_feature cannot parse
// the call, even behind a defined() in the same condition.
constexpr double kSlow = 5;
#else
constexpr double kSlow = 1;
#endif
#else
constexpr double kSlow = 1;
#endif

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A TCP connection to the server on `port` from the loopback address `from` (127.0.0.x), or -1.
int Connect(int port, const std::string& from = "127.0.0.1") {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  // The source port stays zero, so the kernel picks a free one; only the address is chosen.
  sockaddr_in source{};
  source.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &source.sin_addr);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
      connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// send may take only part of the text, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a connection closed by the server into a false return; without it SIGPIPE would end the
// test process. A send timeout set on the socket also ends in false.
bool SendAll(int s, const std::string& text) {
  for (size_t sent = 0; sent < text.size();) {
    ssize_t n = send(s, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// What arrives on `s` until it closes, `until` is seen `count` times, or `seconds` pass.
std::string Receive(int s, double seconds, const std::string& until = "", int count = 1) {
  std::string got;
  // The deadline is fixed once, so a server that trickles bytes cannot stretch the wait. Zero or
  // negative `seconds` returns at once with an empty string.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  for (;;) {
    // The whole text is searched again after each read, so a marker split between two reads is
    // still found. The check comes before the wait, so no time is lost once enough has arrived.
    if (!until.empty()) {
      int seen = 0;
      for (size_t at = got.find(until); at != std::string::npos; at = got.find(until, at + 1)) ++seen;
      if (seen >= count) return got;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return got;
    pollfd wait{s, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left)) <= 0) return got;
    char buffer[4096];
    ssize_t n = recv(s, buffer, sizeof buffer, 0);
    // A close and an error such as a reset end alike, with whatever came before them; callers tell
    // a refusal by the empty text.
    if (n <= 0) return got;
    got.append(buffer, static_cast<size_t>(n));
  }
}

// The status of a reply's text, or 0.
int Status(const std::string& reply) {
  // The number starts after the nine characters of the prefix and atoi stops at the next space:
  // "HTTP/1.1 408 ..." gives 408. Empty or foreign text gives 0.
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

// Each line in `headers` must bring its own \r\n, since the one added here is the blank line that
// ends the request.
std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: scores\r\n" + headers + "\r\n";
}

// One request on a connection of its own; its reply's status (0 for none) and time taken.
std::pair<int, double> TimedRequest(int port, const std::string& target, const std::string& from = "127.0.0.1",
                                    const std::string& headers = "") {
  // The clock starts before the connection is made, so time spent waiting to be accepted counts
  // too.
  const auto start = Clock::now();
  int s = Connect(port, from);
  if (s < 0) return {0, Seconds(Clock::now() - start)};
  // "Connection: close" lets Receive end with the server's close instead of waiting out its 10 s.
  // The result of the send is not needed: the server may refuse before it has taken everything,
  // and the reply decides.
  SendAll(s, Get(target, headers + "Connection: close\r\n"));
  std::string reply = Receive(s, 10);
  close(s);
  return {Status(reply), Seconds(Clock::now() - start)};
}

// Takes a copy because it sorts. The index is p times the size, cut down and capped at the last
// element: with 100 values and 0.99 it is index 99, the slowest of all; with 1000 it is index 990,
// so nine may be slower.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Resident memory of a process, in MB.
double ResidentMb(pid_t pid) {
  // The kernel gives VmRSS in kB, hence the division by 1024. Without the process or the line the
  // result is -1, which leaves the memory test's peak at 0 and fails its lower bound.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Packs name, score and token into one message and writes it as symbols behind the query prefix.
// The load test takes the token from the body of a version reply just before each submission.
std::string SubmitTarget(const std::string& name, int32_t score, const std::string& token) {
  return std::string(kSubmitQuery) + ToSymbols(ToBits(SubmissionMessage(name, score, token, "")));
}

// Gives each test a directory named after it, which holds the database and the server's log. Start
// always puts that database first on the command line, so servers started one after the other in a
// test share it unless the test clears the directory.
class AttackTest : public ::testing::Test {
 protected:
  fs::path Dir;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("tw-attack-" + TestName());
    // Clears what an interrupted earlier run may have left, so the test begins without a database.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    // Room for a thousand client sockets.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // The soft limit may be raised as far as the hard one without privileges, so the lower of the
    // hard limit and 8192 is asked for.
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  void TearDown() override { fs::remove_all(Dir); }

  static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  fs::path Db() const { return Dir / "scores.sqlite"; }

  std::unique_ptr<TServerProcess> Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--db", Db().string()});
    auto server = std::make_unique<TServerProcess>(arguments, (Dir / "server.log").string());
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here and callers assert Started() again before going on.
    EXPECT_TRUE(server->Started()) << server->Log();
    return server;
  }
};

// 64 idle and 64 header-dripping connections, all from one address (16 are let in, the others refused
// at once) or spread over 16 addresses (all let in): a normal client elsewhere is served as if they
// were not there, and each of them gets 408 when its headers are late.
TEST_F(AttackTest, SlowAndIdleClientsDelayNoOneAndGet408WhenLate) {
  // With one address, 16 of 128 connections are admitted and 112 refused. With 16 addresses each
  // holds 128 / 16 = 8, below the cap, so all are admitted.
  struct {
    const char* What;
    int Addresses;
    size_t Admitted;
  } cases[] = {{"one address", 1, 16}, {"16 addresses", 16, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto server = Start({"--header-timeout", "3", "--limits", "100000000,100000000"});
    ASSERT_TRUE(server->Started());
    std::vector<int> idle, dripping;
    for (int i = 0; i < 128; ++i) {
      const std::string from = "127.0.0." + std::to_string(2 + i % c.Addresses);
      int s = Connect(server->Port(), from);
      ASSERT_GE(s, 0);
      (i % 2 ? dripping : idle).push_back(s);
    }
    std::atomic<bool> quit{false};
    // Sends one byte to every dripping socket about each 200 ms. The request is 39 bytes long, so
    // it would need nearly 8 s to complete and is still unfinished at the 3 s header deadline. The
    // pause is cut into 20 ms steps so that `quit` is noticed quickly.
    std::thread dripper([&] {
      const std::string request = Get("/healthz");
      for (size_t at = 0; !quit && at < request.size(); ++at) {
        for (int s : dripping) (void)!send(s, &request[at], 1, MSG_NOSIGNAL);
        for (int i = 0; i < 10 && !quit; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    // Taken once all connections are open, so the server's own clocks started slightly earlier;
    // the lower bound further down is therefore 2.9 s and not 3.
    const auto opened = Clock::now();
    std::vector<double> times;
    for (int i = 0; i < 100; ++i) {
      auto [status, seconds] = TimedRequest(server->Port(), std::string(kVersionQuery));
      EXPECT_EQ(status, 200);
      times.push_back(seconds);
    }
    EXPECT_LT(Percentile(times, 0.99), 0.100 * kSlow) << "p99 of a normal request with the attackers attached";
    // Past the deadline the attackers would be gone, and the last timings would show nothing about
    // serving beside them.
    EXPECT_LT(Seconds(Clock::now() - opened), 2.5) << "the check must end before the header deadline";

    // Refused at once: closed by the server without a byte. Let in: closed at the deadline, with 408.
    size_t refused = 0, timedOut = 0;
    std::vector<double> closedAfter;
    for (const std::vector<int>* group : {&idle, &dripping}) {
      for (int s : *group) {
        // All sockets share one limit, 6 s after `opened`, rather than 6 s each. Receive returns
        // at the close, so the time noted below covers the reply and the closing.
        std::string reply = Receive(s, 6.0 - Seconds(Clock::now() - opened));
        if (reply.empty()) ++refused;
        if (Status(reply) == 408) {
          ++timedOut;
          closedAfter.push_back(Seconds(Clock::now() - opened));
        }
      }
    }
    // The dripper runs on while the replies are read, so late headers are still arriving at the
    // deadline. It must be joined before the sockets are closed, or it could write to descriptors
    // already reused.
    quit = true;
    dripper.join();
    EXPECT_EQ(refused, 128 - c.Admitted);
    EXPECT_EQ(timedOut, c.Admitted);
    if (!closedAfter.empty()) {
      EXPECT_GE(*std::min_element(closedAfter.begin(), closedAfter.end()), 2.9);
      EXPECT_LT(*std::max_element(closedAfter.begin(), closedAfter.end()), 5.0);
    }
    for (const std::vector<int>* group : {&idle, &dripping})
      for (int s : *group) close(s);
    EXPECT_EQ(server->Stop(), 0);
  }
}

// Headers over the bound get 431; 40 MB of headers on 4 connections leave the server small.
TEST_F(AttackTest, OversizedHeadersAre431AndCostNoMemory) {
  auto server = Start({});
  ASSERT_TRUE(server->Started());
  // The sizes bracket the bound: 15 KiB must pass and 17 KiB must not. The filler overshoots each
  // size by less than one header line.
  struct {
    size_t Bytes;
    int Status;
  } cases[] = {{15 * 1024, 200}, {17 * 1024, 431}, {200 * 1024, 431}};
  for (const auto& c : cases) {
    std::string headers;
    for (int i = 0; headers.size() < c.Bytes; ++i) headers += "X-Filler-" + std::to_string(i) + ": abcdefgh\r\n";
    EXPECT_EQ(TimedRequest(server->Port(), "/healthz", "127.0.0.1", headers).first, c.Status) << c.Bytes;
  }

  // The chunk holds no blank line, so however often it is repeated the header block never ends,
  // and a server that kept it all would grow with every chunk.
  std::string chunk = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
  while (chunk.size() < 64 * 1024) chunk += "X-A: b\r\n";
  std::atomic<size_t> sentTotal{0};
  double peak = 0;
  std::vector<std::thread> greedy;
  for (int i = 0; i < 4; ++i)
    greedy.emplace_back([&, i] {
      int s = Connect(server->Port(), "127.0.0." + std::to_string(2 + i));
      if (s < 0) return;
      // A server that stops reading but keeps the connection open would block send for good; after
      // 10 s the send fails and the thread ends.
      timeval limit{10, 0};
      setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      // Up to 40 MiB go out on each connection, 160 MiB over the four, unless the server closes
      // first. Buffering it all would break the 100 MB bound checked below.
      for (size_t sent = 0; sent < 40u * 1024 * 1024; sent += chunk.size()) {
        if (!SendAll(s, chunk)) break;
        sentTotal += chunk.size();
      }
      close(s);
    });
  // Memory is sampled every 25 ms for about half a second while the threads send, then once more
  // after they are joined.
  for (int i = 0; i < 20; ++i) {
    peak = std::max(peak, ResidentMb(server->Pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  for (std::thread& thread : greedy) thread.join();
  peak = std::max(peak, ResidentMb(server->Pid()));
  EXPECT_LT(peak, 100.0) << "MB resident";
  EXPECT_GT(peak, 0.0);
  EXPECT_EQ(TimedRequest(server->Port(), "/healthz").first, 200);
  EXPECT_EQ(server->Stop(), 0);
}

// Three requests sent at once on one connection: three replies, in order, and the connection stays.
TEST_F(AttackTest, PipelinedRequestsAreAnsweredInOrder) {
  auto server = Start({});
  ASSERT_TRUE(server->Started());
  int s = Connect(server->Port());
  ASSERT_GE(s, 0);
  ASSERT_TRUE(SendAll(s, Get("/healthz") + Get(std::string(kVersionQuery)) + Get("/nowhere")));
  // The connection stays open, so no close marks the end of the third reply. The first call stops
  // at its status line, the second gathers the rest, and leaves nothing behind to confuse the
  // later check.
  std::string replies = Receive(s, 5, "HTTP/1.1 ", 3);
  replies += Receive(s, 0.3);
  const size_t first = replies.find("HTTP/1.1 200"), second = replies.find("OK|Tumblewick|"),
               third = replies.find("HTTP/1.1 404");
  // `third` needs this check because a missing match is the largest size_t and would satisfy
  // second < third. A missing `second` already fails that comparison.
  EXPECT_NE(first, std::string::npos) << replies;
  EXPECT_NE(third, std::string::npos) << replies;
  EXPECT_TRUE(first < second && second < third) << replies;
  ASSERT_TRUE(SendAll(s, Get("/healthz")));
  EXPECT_EQ(Status(Receive(s, 5, "ok\n")), 200);
  close(s);
  EXPECT_EQ(server->Stop(), 0);
}

// A stop with idle, dripping and kept-alive clients attached ends in time, cleanly, the WAL folded
// back into the database file; SIGHUP as SIGTERM.
TEST_F(AttackTest, AStopWithClientsAttachedEndsWithinTwoSeconds) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    auto server = Start({});
    ASSERT_TRUE(server->Started());
    EXPECT_EQ(TimedRequest(server->Port(), std::string(kVersionQuery)).first, 200);
    std::vector<int> clients;
    // Three kinds of client in turn: silent, stopped in the middle of the request line, and served
    // once then kept alive. Three connections from each of ten addresses stay below the cap of 16.
    for (int i = 0; i < 30; ++i) {
      int s = Connect(server->Port(), "127.0.0." + std::to_string(2 + i % 10));
      ASSERT_GE(s, 0);
      if (i % 3 == 1) SendAll(s, "GET /heal");
      if (i % 3 == 2) {
        SendAll(s, Get("/healthz"));
        EXPECT_EQ(Status(Receive(s, 5, "ok\n")), 200);
      }
      clients.push_back(s);
    }
    const auto asked = Clock::now();
    // The clients' sockets are closed only after this, so the server cannot get its quick stop
    // from their leaving.
    EXPECT_EQ(server->Stop(signal), 0);
    EXPECT_LT(Seconds(Clock::now() - asked), 2.0);
    // SQLite removes the -wal file when the last connection closes cleanly after a checkpoint, so
    // its absence shows that the database was closed properly.
    EXPECT_FALSE(fs::exists(Db().string() + "-wal"));
    for (int s : clients) close(s);
  }
}

// A thousand clients at once, 10 from each of 100 addresses: all answered, p99 under a second.
TEST_F(AttackTest, AThousandConcurrentConnectionsAreAllAnswered) {
  auto server = Start(kNoLimits);
  ASSERT_TRUE(server->Started());
  constexpr int kClients = 1000;
  const std::string request = Get(std::string(kVersionQuery), "Connection: close\r\n");
  std::vector<pollfd> sockets;
  std::vector<Clock::time_point> started;
  std::vector<std::string> replies(kClients);
  std::vector<double> times(kClients, -1);
  for (int i = 0; i < kClients; ++i) {
    // Non-blocking sockets let one thread start all the connections and drive them from a single
    // poll loop.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_in source{}, target{};
    source.sin_family = target.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(2 + i % 100));
    target.sin_port = htons(static_cast<uint16_t>(server->Port()));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
    started.push_back(Clock::now());
    // Normally returns before the connection is made; the outcome shows later in poll, so the
    // return value is not used.
    connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target);
    sockets.push_back({s, POLLOUT, 0});
  }
  std::vector<bool> sent(kClients, false);
  int open = kClients;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (open > 0 && Clock::now() < deadline) {
    // The wait is short so that the 20 s deadline is looked at again even when nothing happens.
    if (poll(sockets.data(), sockets.size(), 100) <= 0) continue;
    for (int i = 0; i < kClients; ++i) {
      pollfd& p = sockets[static_cast<size_t>(i)];
      if (p.fd < 0 || !p.revents) continue;
      if (!sent[static_cast<size_t>(i)] && (p.revents & POLLOUT)) {
        sent[static_cast<size_t>(i)] = send(p.fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                                       static_cast<ssize_t>(request.size());
        // From here on only incoming data matters; a socket still polled for writing would be
        // ready all the time. After a failed connection the next recv fails and ends the client
        // with an empty reply.
        p.events = POLLIN;
        continue;
      }
      char buffer[2048];
      ssize_t n = recv(p.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        replies[static_cast<size_t>(i)].append(buffer, static_cast<size_t>(n));
        continue;
      }
      times[static_cast<size_t>(i)] = Seconds(Clock::now() - started[static_cast<size_t>(i)]);
      close(p.fd);
      // poll skips negative descriptors, so the entry can stay in place and the indices keep
      // matching `replies` and `times`.
      p.fd = -1;
      --open;
    }
  }
  int answered = 0;
  std::vector<double> answeredTimes;
  for (int i = 0; i < kClients; ++i) {
    if (sockets[static_cast<size_t>(i)].fd >= 0) close(sockets[static_cast<size_t>(i)].fd);
    // An unanswered client is left out of the percentile but still fails the count, so lost
    // requests cannot make the timing look better unnoticed.
    if (Status(replies[static_cast<size_t>(i)]) == 200) {
      ++answered;
      answeredTimes.push_back(times[static_cast<size_t>(i)]);
    }
  }
  EXPECT_EQ(answered, kClients);
  EXPECT_LT(Percentile(answeredTimes, 0.99), 1.0 * kSlow) << "s, p99";
  EXPECT_EQ(server->Stop(), 0);
}

std::set<int64_t> StoredScores(const fs::path& file) {
  std::set<int64_t> scores;
  sqlite3* db = nullptr;
  // Opened read-only, so a missing file is not created and yields an empty set. The handle is
  // closed even if opening failed, as SQLite requires.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT score FROM scores",
        [](void* out, int, char** row, char**) {
          static_cast<std::set<int64_t>*>(out)->insert(std::atoll(row[0]));
          return 0;
        },
        &scores, nullptr);
  }
  sqlite3_close(db);
  return scores;
}

// The database file moved away, or deleted and a backup put in its place, while clients submit: no
// submission is acknowledged while the file is not there, /healthz says 503, the log says it once,
// and every acknowledged submission is a row of the file the server ends with.
TEST_F(AttackTest, TheDatabaseFileTakenAwayUnderLoadAcknowledgesNothingUntilItIsBack) {
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted, a backup put back" : "moved away and back");
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    auto server = Start(kNoLimits);
    ASSERT_TRUE(server->Started());
    // Clients read this before the version request and again after the submission's reply. An
    // exchange that spans a change thus has two different phases and is not judged as if it lay
    // wholly in one.
    std::atomic<int> phase{0};  // 0 the file there, 1 away, 2 back
    std::atomic<bool> quit{false};
    std::mutex lock;
    std::map<std::pair<int, int>, std::vector<int32_t>> acknowledged;  // (asked, answered) phases
    std::atomic<int> refusedAway{0}, storedBack{0}, storedBefore{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c)
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_keep_alive(true);
        client.set_read_timeout(10, 0);
        for (int32_t n = 0; !quit; ++n) {
          const int asked = phase;
          auto version = client.Get(std::string(kVersionQuery).c_str());
          int status = version ? version->status : -1;
          // A million numbers for each client keep every score unique, so a score found in the
          // table identifies one submission.
          const int32_t score = c * 1000000 + n;
          if (status == 200) {
            auto sent = client.Get(SubmitTarget("p", score, EchoedField(version->body)).c_str());
            status = sent ? sent->status : -1;
          }
          const int answered = phase;
          std::lock_guard<std::mutex> guard(lock);
          if (status == 200) acknowledged[{asked, answered}].push_back(score);
          if (status == 200 && answered == 0) ++storedBefore;
          if (status == 200 && asked == 2) ++storedBack;
          if (status == 503 && asked == 1 && answered == 1) ++refusedAway;
        }
      });
    auto waitFor = [](const std::function<bool()>& done, int seconds) {
      const auto deadline = Clock::now() + std::chrono::seconds(seconds);
      while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return done();
    };
    EXPECT_TRUE(waitFor([&] { return storedBefore >= 50; }, 10));
    const fs::path away = Dir / "away.sqlite";
    if (deleted) {
      TServerProcess backup({"--db", Db().string(), "--backup", away.string()}, (Dir / "backup.log").string(), 0);
      EXPECT_EQ(backup.WaitExit(10), 0) << backup.Log();
      EXPECT_EQ(fs::status(away).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
      // The backup is taken while clients still submit, so rows acknowledged after it are lost
      // with the deletion.
      phase = 1;
      // The -wal and -shm files go too, so the backup is not put back beside the journal of
      // another database.
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Db().string() + suffix);
    } else {
      phase = 1;
      // Only the main file is renamed. Its side files keep their names, so after the return every
      // submission acknowledged in any phase must still be there.
      fs::rename(Db(), away);
    }
    EXPECT_TRUE(waitFor([&] { return refusedAway >= 20; }, 10)) << "no 503 while the file was away";
    EXPECT_EQ(TimedRequest(server->Port(), "/healthz").first, 503);
    // Changed before the rename, so a success from the restored file cannot be booked as answered
    // while the file was away.
    phase = 2;
    fs::rename(away, Db());
    EXPECT_TRUE(waitFor([&] { return storedBack >= 20; }, 10)) << "not serving again";
    EXPECT_EQ(TimedRequest(server->Port(), "/healthz").first, 200);
    quit = true;
    // Once the threads are joined, `acknowledged` can be read below without the lock.
    for (std::thread& thread : clients) thread.join();
    EXPECT_EQ(server->Stop(), 0);

    const std::set<int64_t> rows = StoredScores(Db());
    for (const auto& [phases, scores] : acknowledged) {
      EXPECT_FALSE(phases.first == 1 && phases.second == 1) << scores.size() << " acknowledged while away";
      // After a deletion only what was sent once the backup was back can be in the file.
      if (deleted && phases.first != 2) continue;
      for (int32_t score : scores) EXPECT_TRUE(rows.count(score)) << "acknowledged but not kept: " << score;
    }
    const std::string log = server->Log();
    size_t lines = 0;
    for (size_t at = log.find("was deleted or moved away"); at != std::string::npos;
         at = log.find("was deleted or moved away", at + 1))
      ++lines;
    // One line is expected although at least 20 submissions were refused meanwhile: the event is
    // logged, not each refusal.
    EXPECT_EQ(lines, 1u) << log.substr(0, 2000);
  }
}

// Behind a trusted proxy the client is the last X-Forwarded-For entry; anyone else's header is ignored.
TEST_F(AttackTest, OnlyATrustedProxyNamesTheClient) {
  auto server = Start({"--trusted-proxy", "127.0.0.1", "--limits", "10,2"});
  ASSERT_TRUE(server->Started());
  const std::string version(kVersionQuery);
  struct {
    const char* From;
    const char* Forwarded;
    int Status;
  } steps[] = {
      {"127.0.0.1", "203.0.113.9, 10.0.0.1", 200},
      {"127.0.0.1", "203.0.113.8, 10.0.0.1", 200},  // the same client: the last entry
      {"127.0.0.1", "10.0.0.1", 429},
      {"127.0.0.1", "10.0.0.2", 200},
      {"127.0.0.1", "not an address", 200},  // the proxy itself
      {"127.0.0.2", "10.0.0.3", 200},
      {"127.0.0.2", "10.0.0.4", 200},
      {"127.0.0.2", "10.0.0.5", 429},  // not a proxy: counted as itself
  };
  for (const auto& step : steps)
    EXPECT_EQ(TimedRequest(server->Port(), version, step.From,
                           std::string("X-Forwarded-For: ") + step.Forwarded + "\r\n")
                  .first,
              step.Status)
        << step.From << " forwarding " << step.Forwarded;
  EXPECT_EQ(server->Stop(), 0);
}

// What an operator runs: --help and --version answer, bad options are refused, /healthz is not logged
// unless asked, a request's line gives its time, and the database is readable by its owner only.
TEST_F(AttackTest, OperatorsOptionsHealthAndLog) {
  struct {
    std::vector<std::string> Arguments;
    int Status;
    const char* Says;
  } cases[] = {
      {{"--help"}, 0, "--header-timeout SECONDS"},
      {{"--version"}, 0, "tumblewick-scores "},
      {{"--header-timeout", "0"}, 2, "bad --header-timeout"},
      {{"--per-address"}, 2, "needs a value"},
      {{"--log", "loud"}, 2, "bad --log"},
      {{"--db", "postgresql://x@127.0.0.1/db", "--backup", "x"}, 2, "pg_dump"},
  };
  for (const auto& c : cases) {
    const fs::path out = Dir / "out.txt";
    std::string command = std::string(TW_GAME_DIR) + "/tumblewick-scores";
    // Single quotes keep the shell from interpreting an argument; one that contained a quote
    // itself would break the command.
    for (const std::string& argument : c.Arguments) command += " '" + argument + "'";
    const int status = std::system((command + " >" + out.string() + " 2>&1").c_str());
    // system returns a wait status, not the exit code; a command ended by a signal becomes -1 and
    // matches no case.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.Status) << command;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.Says), std::string::npos) << command << ": " << text;
  }

  for (const char* level : {"requests", "all"}) {
    auto server = Start({"--log", level});
    ASSERT_TRUE(server->Started());
    EXPECT_EQ(TimedRequest(server->Port(), "/healthz").first, 200);
    EXPECT_EQ(TimedRequest(server->Port(), "/api/scores").first, 200);
    // Stopped before the log is read, so the lines of both requests have been written.
    EXPECT_EQ(server->Stop(), 0);
    const std::string log = server->Log();
    // Compares two truths: the health line must be present with "all" and absent with "requests".
    EXPECT_EQ(log.find("GET /healthz 200") != std::string::npos, std::string(level) == "all") << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("127\\.0\\.0\\.1 GET /api/scores 200 2 [0-9]+\\.[0-9]ms\n")))
        << log;
  }
  // The mask drops the bits beyond the nine permission bits, so this demands exactly mode 0600.
  EXPECT_EQ(fs::status(Db()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
