// tumblewick-scores over HTTP: the game's version request and submission on "/cgi/version.pl", the
// online high-score page there too, and "/api/scores" as JSON. Every request it trusts it checks;
// all its state is in the store.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ScoreStore.h"

namespace httplib {
class Server;
}

struct TServerOptions {
  int SubmissionsPerMinute = 10;  // per client address
  int VersionsPerMinute = 60;     // per client address
  int Workers = 8;
  int64_t TokenLifetime = 600;     // seconds
  bool LogRequests = true;         // one line per request on stderr
  std::function<int64_t()> Clock;  // Unix seconds; the system clock when empty
  // The page and the JSON are made again at most this often; other processes' rows show after it.
  int64_t PageCacheMilliseconds = 2000;
  std::function<int64_t()> CacheClock;  // milliseconds, any start; the steady clock when empty
};

class TScoreServer {
 public:
  TScoreServer(TScoreStore& store, TServerOptions options);
  ~TScoreServer();

  // Binds to host:port (port 0: a free port chosen by the system). The port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; requests under way when Stop is called are finished first. Stop may come from
  // another thread before Listen has begun: it then waits for the serving to begin (5 s at most).
  bool Listen();
  void Stop();

 private:
  int64_t Now() const;
  void Route();
  // The body made by `make` for `key`, or the one made for it less than PageCacheMilliseconds ago.
  std::string Cached(const std::string& key, const std::function<std::string()>& make);
  struct TCachedBody {
    int64_t Made = 0;
    std::string Body;
  };
  std::mutex FCacheLock;
  std::map<std::string, TCachedBody> FCache;
  std::unique_ptr<httplib::Server> FHttp;
  std::atomic<bool> FListenDone{false};
  TScoreStore& FStore;
  TServerOptions FOptions;
};

// A fresh one-time token: 22 letters and digits from the system's random source.
std::string NewToken();
