// Submissions per second that one tumblewick-scores sustains on this machine: the real server
// (build/game/tumblewick-scores, on loopback, a fresh SQLite file, its per-address limits lifted since
// every client shares 127.0.0.1), N clients each repeating the game's exchange (version request, then
// submission) on a kept-alive connection for S seconds. Prints the rate and the latency percentiles
// of one whole exchange.
//   tw_score_server [--clients N] [--seconds S]      defaults 8 and 20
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

#include "online/protocol/ScoreProtocol.h"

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
          "100000000,100000000", static_cast<char*>(nullptr));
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
  int clients = 8, seconds = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--clients") == 0) clients = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
  }
  auto dir = std::filesystem::temp_directory_path() / ("tw-score-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  TServerProcess server = StartServer((dir / "scores.sqlite").string(), (dir / "server.log").string());
  if (server.Port <= 0) {
    std::fprintf(stderr, "tw_score_server: the server did not start\n");
    return 1;
  }

  std::atomic<long> failures{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.Port);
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

  kill(server.Pid, SIGTERM);
  int status = 0;
  waitpid(server.Pid, &status, 0);
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::printf("tumblewick-scores, SQLite, %d clients, %d s, loopback, %u cores\n", clients, seconds,
              std::thread::hardware_concurrency());
  std::printf("  submissions stored: %zu (%.1f per second), failed exchanges: %ld\n", all.size(),
              static_cast<double>(all.size()) / seconds, failures.load());
  std::printf("  exchange latency (version + submission): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              Percentile(all, 0.50), Percentile(all, 0.99), Percentile(all, 1.0));
  std::printf("  server exit: %s\n", WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "clean" : "NOT CLEAN");
  std::filesystem::remove_all(dir);
  return 0;
}
