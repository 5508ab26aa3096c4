// Submissions per second that tumblewick-scores sustains on this machine: the real server
// (build/game/tumblewick-scores, on loopback, its per-address limits of requests and connections
// lifted since every client shares 127.0.0.1) on a fresh SQLite file or on the database --db names,
// in one process or several; N clients each repeating the game's exchange (version request, then
// submission) on one kept-alive connection for S seconds. With several processes the clients are
// spread over them, each client staying with one as a balancer with sticky connections sends it. (A
// client that held a second connection idle while it used the first would hold one of the server's
// workers for the keep-alive time.) Prints the rate and the latency percentiles of one whole
// exchange, and a last line
// "result BACKEND PROCESSES CLIENTS PER_SECOND P99_MS FAILED" for scripts.
//   tw_score_server [--clients N] [--seconds S] [--db FILE|URL] [--servers P]   defaults 8, 20, -, 1
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "protocol/ScoreProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TServerProcess {
  pid_t Pid = -1;
  int Port = 0;
};

TServerProcess StartServer(const std::string& db, const std::string& log) {
  int out[2];
  if (pipe(out) != 0) return {};
  TServerProcess server;
  server.Pid = fork();
  if (server.Pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    FILE* logFile = std::fopen(log.c_str(), "w");
    if (logFile) dup2(fileno(logFile), STDERR_FILENO);
    close(out[0]);
    std::string program = std::string(TW_GAME_DIR) + "/tumblewick-scores";
    execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--limits",
          "100000000,100000000", "--per-address", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char line[128] = {};
  ssize_t length = read(out[0], line, sizeof line - 1);
  close(out[0]);
  const char* colon = length > 0 ? std::strrchr(line, ':') : nullptr;
  server.Port = colon ? std::atoi(colon + 1) : 0;
  return server;
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 8, seconds = 20, processes = 1;
  std::string db;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--clients") == 0) clients = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::clamp(std::atoi(argv[i + 1]), 1, 600);
    if (std::strcmp(argv[i], "--servers") == 0) processes = std::clamp(std::atoi(argv[i + 1]), 1, 16);
    if (std::strcmp(argv[i], "--db") == 0) db = argv[i + 1];
  }
  auto dir = std::filesystem::temp_directory_path() / ("tw-score-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const bool postgres = db.rfind("postgres", 0) == 0;
  if (db.empty()) db = (dir / "scores.sqlite").string();
  std::vector<TServerProcess> servers;
  for (int p = 0; p < processes; ++p) {
    servers.push_back(StartServer(db, (dir / ("server" + std::to_string(p) + ".log")).string()));
    if (servers.back().Port <= 0) {
      std::fprintf(stderr, "tw_score_server: server %d did not start\n", p);
      for (TServerProcess& server : servers)
        if (server.Pid > 0) kill(server.Pid, SIGTERM);
      return 1;
    }
  }

  std::atomic<long> failures{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", servers[static_cast<size_t>(c % processes)].Port);
      client.set_keep_alive(true);
      client.set_read_timeout(10, 0);
      int n = 0;
      while (Clock::now() < end) {
        auto start = Clock::now();
        auto version = client.Get(std::string(kVersionQuery).c_str());
        if (!version || version->status != 200) {
          ++failures;
          continue;
        }
        std::string message =
            SubmissionMessage("bench" + std::to_string(c), ++n, EchoedField(version->body), "");
        auto sent = client.Get((std::string(kSubmitQuery) + ToSymbols(ToBits(message))).c_str());
        if (!sent || sent->status != 200) {
          ++failures;
          continue;
        }
        latencies[static_cast<size_t>(c)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  bool clean = true;
  for (TServerProcess& server : servers) {
    kill(server.Pid, SIGTERM);
    int status = 0;
    waitpid(server.Pid, &status, 0);
    clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  const char* backend = postgres ? "PostgreSQL" : "SQLite";
  std::printf("tumblewick-scores, %s, %d process%s, %d clients, %d s, loopback, %u cores\n", backend,
              processes, processes == 1 ? "" : "es", clients, seconds, std::thread::hardware_concurrency());
  std::printf("  submissions stored: %zu (%.1f per second), failed exchanges: %ld\n", all.size(),
              static_cast<double>(all.size()) / seconds, failures.load());
  const double p50 = Percentile(all, 0.50), p99 = Percentile(all, 0.99), worst = Percentile(all, 1.0);
  std::printf("  exchange latency (version + submission): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99,
              worst);
  std::printf("  server exit: %s\n", clean ? "clean" : "NOT CLEAN");
  std::printf("result %s %d %d %.1f %.2f %ld\n", backend, processes, clients,
              static_cast<double>(all.size()) / seconds, p99, failures.load());
  std::filesystem::remove_all(dir);
  return 0;
}
