// tumblewick-scores over HTTP: the game's version request and submission on "/cgi/version.pl", the
// online high-score page there too, "/api/scores" as JSON and "/healthz"; for players the game's home
// page "/", the Atom feed of new high scores "/feed.atom" and the files of the pages folder under
// "/static/". Every request it trusts it
// checks; all its state is in the store. The connections are served by libmicrohttpd's event loop, so
// a slow or idle client costs a socket and a little memory, never a thread; the store's work runs on
// a small pool of workers while the connection waits suspended.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ScoreStore.h"
#include "StaticFiles.h"

struct MHD_Daemon;
struct MHD_Connection;

struct TServerOptions {
  int SubmissionsPerMinute = 10;  // per client address
  int VersionsPerMinute = 60;     // per client address
  int Workers = 8;                // threads doing the store's work
  int64_t TokenLifetime = 600;    // seconds
  bool LogRequests = true;        // one line per request on stderr (not for /healthz)
  bool LogHealth = false;         // a line for each /healthz too
  std::function<int64_t()> Clock;  // Unix seconds; the system clock when empty
  // The page and the JSON are made again at most this often; other processes' rows show after it.
  int64_t PageCacheMilliseconds = 2000;
  std::function<int64_t()> CacheClock;  // milliseconds, any start; the steady clock when empty
  // A request's headers must arrive whole this long after the connection opened or its previous
  // reply was sent; else 408 and the connection is closed.
  int HeaderTimeoutSeconds = 10;
  size_t MaxHeaderBytes = 16 * 1024;  // larger headers get 431
  int ConnectionsPerAddress = 16;     // more are refused at once; 0: no limit
  int MaxConnections = 2048;          // all addresses together
  int Backlog = 1024;                 // connections waiting to be accepted
  // Connections from these addresses are proxies: the client address is the last X-Forwarded-For entry.
  std::vector<std::string> TrustedProxies;
  // The folder of the home page's screenshots and of packages offered for download, served under
  // "/static/"; empty: none (the home page then shows no screenshots).
  std::string PagesFolder;
};

class TScoreServer {
 public:
  TScoreServer(TScoreStore& store, TServerOptions options);
  ~TScoreServer();

  // Binds to host:port (port 0: a free port chosen by the system). The port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop. Requests under way when Stop is called are answered first (the store's work
  // waited for 1 s at most, then 503), connections still sending their request are closed.
  bool Listen();
  // May come from any thread, also before Listen has begun.
  void Stop();

  // Called by libmicrohttpd's callbacks; not for other use.
  struct TRequest;
  struct TConnection;
  int OnRequest(MHD_Connection* connection, const char* url, const char* method, size_t* uploadSize,
                void** context);
  void OnCompleted(MHD_Connection* connection, void** context);
  void OnConnection(MHD_Connection* connection, void** socketContext, bool opened);
  void* OnUri(const char* uri);

 private:
  struct TReply {
    int Status = 500;
    std::string Body;
    const char* Type = "text/plain; charset=utf-8";
    std::vector<std::pair<const char*, std::string>> Headers{};  // more header lines
    TStaticFile File{};                                          // sent instead of Body when open
  };
  // The answer for the pages that need no store: the home page and the pages folder's files. False
  // for any other path.
  bool AnswerPage(const std::string& path, TReply& reply);
  // Cache-Control for what is made again every PageCacheMilliseconds.
  std::string FreshFor() const;
  int64_t Now() const;
  // The answer to a GET of `path` with `args`, from a worker: may wait on the store.
  TReply Answer(const std::string& path, const std::multimap<std::string, std::string>& args,
                const std::string& address);
  TReply AnswerVersionScript(const std::multimap<std::string, std::string>& args, const std::string& address);
  // The body made by `make` for `key`, or the one made for it less than PageCacheMilliseconds ago.
  std::string Cached(const std::string& key, const std::function<std::string()>& make);
  // A store error is logged once, until work begun after it (numbered by `ticket`) succeeds.
  void StoreFailed(const std::exception& error, uint64_t ticket);
  void StoreAnswered(uint64_t ticket);
  // Closes, with 408, the connections whose request has not come whole in time; forgets the past
  // minutes' counts. Runs on its own thread until the server stops.
  void Watch();
  void Post(std::function<void()> job);
  void Work();

  struct TCachedBody {
    int64_t Made = 0;
    std::string Body;
  };
  std::mutex FCacheLock;
  std::map<std::string, TCachedBody> FCache;
  TScoreStore& FStore;
  TServerOptions FOptions;
  std::set<std::string> FTrusted;
  int FListenSocket = -1;
  bool FIpv6 = false;
  MHD_Daemon* FDaemon = nullptr;

  // Stop: asked, and the server's state while it stops.
  std::mutex FStopLock;
  std::condition_variable FStopAsked;
  bool FStopRequested = false;
  std::atomic<bool> FStopping{false};

  // The open connections, for the header deadline.
  std::mutex FConnectionsLock;
  std::set<TConnection*> FConnections;
  std::atomic<int> FAnswering{0};  // requests read whole and not yet answered

  // The workers and their jobs.
  std::mutex FJobsLock;
  std::condition_variable FJobsChanged;
  std::deque<std::function<void()>> FJobs;
  std::set<std::shared_ptr<TRequest>> FWaiting;  // suspended until a worker answers
  int FBusy = 0;
  bool FWorkersQuit = false;
  std::vector<std::thread> FWorkers;

  std::mutex FLogLock;
  std::string FLastStoreError;  // logged once until the store answers again
  std::atomic<uint64_t> FTickets{0};
  uint64_t FFailedTicket = 0;
};

// A fresh one-time token: 22 letters and digits from the system's random source.
std::string NewToken();
