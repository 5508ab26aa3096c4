// tumblewick-scores [--listen ADDR:PORT] [--db FILE|URL] [--db-wait SECONDS] [--limits SUBMISSIONS,VERSIONS]
// The score server for Tumblewick. Defaults: 127.0.0.1:8075, "scores.sqlite" in the current folder
// (created on first start), 10 submissions and 60 version requests per minute per client address.
// --db also takes a PostgreSQL URL (postgresql://USER:PASSWORD@HOST:PORT/DB), for several server
// processes on one database; one that cannot be reached is tried again for --db-wait seconds
// (default 30) before the server gives up. Port 0 picks a free port. The first line on standard
// output is "listening on ADDR:PORT". SIGTERM or SIGINT stops it cleanly: requests under way are
// finished, then the store is closed.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "ScoreServer.h"

namespace {

struct TCommandLine {
  std::string Host = "127.0.0.1";
  int Port = 8075;
  std::string Db = "scores.sqlite";
  int DbWait = 30;  // seconds
  TServerOptions Options;
};

bool ReadNumber(const std::string& text, int& value, int low, int high) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

bool ParseArgs(int argc, char** argv, TCommandLine& line, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    std::string value = argv[++i];
    if (name == "--listen") {
      size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !ReadNumber(value.substr(colon + 1), line.Port, 0, 65535)) {
        error = "bad --listen " + value + " (ADDR:PORT expected)";
        return false;
      }
      line.Host = value.substr(0, colon);
    } else if (name == "--db") {
      line.Db = value;
    } else if (name == "--db-wait") {
      if (!ReadNumber(value, line.DbWait, 0, 3600)) {
        error = "bad --db-wait " + value + " (seconds, 0 to 3600, expected)";
        return false;
      }
    } else if (name == "--limits") {
      size_t comma = value.find(',');
      if (comma == std::string::npos ||
          !ReadNumber(value.substr(0, comma), line.Options.SubmissionsPerMinute, 1, 100000000) ||
          !ReadNumber(value.substr(comma + 1), line.Options.VersionsPerMinute, 1, 100000000)) {
        error = "bad --limits " + value + " (SUBMISSIONS,VERSIONS per minute expected)";
        return false;
      }
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TCommandLine line;
  std::string error;
  if (!ParseArgs(argc, argv, line, error)) {
    std::cerr << "tumblewick-scores: " << error << "\n"
              << "usage: tumblewick-scores [--listen ADDR:PORT] [--db FILE|URL] [--db-wait SECONDS] "
                 "[--limits SUBMISSIONS,VERSIONS]\n";
    return 2;
  }
  // Opened before the signals are taken over, so that SIGTERM ends a long wait for the database.
  std::unique_ptr<TScoreStore> store;
  try {
    store = OpenStoreWaiting(line.Db, line.DbWait);
  } catch (const EStoreUnreachable& failure) {
    std::cerr << "tumblewick-scores: cannot reach the database " << RedactedDb(line.Db) << " (gave up after "
              << line.DbWait << " s): " << failure.what() << "\n";
    return 1;
  } catch (const EStoreError& failure) {
    std::cerr << "tumblewick-scores: cannot open the database " << RedactedDb(line.Db) << ": "
              << failure.what() << "\n";
    return 1;
  }
  // The signals are taken by one thread that stops the server; every other thread ignores them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  TScoreServer server(*store, line.Options);
  int port = server.Bind(line.Host, line.Port);
  if (port < 0) {
    std::cerr << "tumblewick-scores: cannot listen on " << line.Host << ":" << line.Port << "\n";
    return 1;
  }
  std::cout << "listening on " << line.Host << ":" << port << std::endl;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  bool served = server.Listen();
  // Wakes the stopper when the server ended on its own.
  kill(getpid(), SIGTERM);
  stopper.join();
  std::cerr << "tumblewick-scores: stopped\n";
  return served ? 0 : 1;
}
