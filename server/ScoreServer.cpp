#include "ScoreServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "ScorePage.h"
#include "SitePages.h"
#include "protocol/MikText.h"
#include "protocol/ScoreProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxRequestLine = 8192;
constexpr size_t kMaxBody = 8192;  // requests are GETs; a body is read and dropped up to this
constexpr int kPageRows = 100;
constexpr int kFeedRows = 30;
// The pages folder's files change with a new build or package, not from one request to the next.
constexpr const char* kStaticCaching = "public, max-age=3600";
// The page cache forgets everything when it holds this many pages (one per country asked for).
constexpr size_t kMaxCachedPages = 64;
// At a stop, how long the requests read whole are waited for.
constexpr auto kStopGrace = std::chrono::milliseconds(1000);
// How often the header deadlines are looked at.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);

// The request line's target, cut and made printable for the log.
std::string LogTarget(const std::string& target) {
  std::string out;
  for (char c : target.substr(0, 120)) out += (c > ' ' && c < 0x7F) ? c : '?';
  if (target.size() > 120) out += "...";
  return out;
}

std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = "-";
  if (!address) return text;
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  return text;
}

// `text` as an address in its usual spelling, or "" when it is none.
std::string CanonicalAddress(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t start = text.find_first_not_of(" \t");
  text = start == std::string::npos ? "" : text.substr(start);
  unsigned char bytes[sizeof(in6_addr)];
  char out[INET6_ADDRSTRLEN];
  if (inet_pton(AF_INET, text.c_str(), bytes) == 1) return inet_ntop(AF_INET, bytes, out, sizeof out);
  if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) return inet_ntop(AF_INET6, bytes, out, sizeof out);
  return "";
}

void LogLine(const std::string& address, const std::string& method, const std::string& target, int status,
             size_t bytes, double milliseconds) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
  auto field = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  char took[32];
  std::snprintf(took, sizeof took, "%.1fms", milliseconds);
  std::string line = std::string(stamp) + " " + field(address) + " " + field(method) + " " +
                     field(LogTarget(target)) + " " + std::to_string(status) + " " + std::to_string(bytes) +
                     " " + took + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

const char kTimeoutReply[] =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 16\r\n\r\nrequest timeout\n";

}  // namespace

// One request, from its request line to its reply. Shared with the worker doing its store work, which
// may finish after the request was given up.
struct TScoreServer::TRequest {
  std::string Target;  // as sent, for the log
  std::string Method, Path, Address;
  Clock::time_point Start = Clock::now();
  bool Read = false;        // the headers came whole and the handler has seen them
  bool Dispatched = false;  // given to a worker
  bool Answered = false;    // the reply is in Reply (guarded by the server's jobs lock)
  bool Health = false;
  size_t BodyBytes = 0;
  TReply Reply;
  MHD_Connection* Connection = nullptr;
};

// One connection, for the deadline of its request's headers.
struct TScoreServer::TConnection {
  int Socket = -1;
  Clock::time_point Since = Clock::now();  // opened, or its last reply sent
  bool InRequest = false;
  bool TimedOut = false;
};

namespace {

MHD_Result AccessThunk(void* server, MHD_Connection* connection, const char* url, const char* method,
                       const char*, const char*, size_t* uploadSize, void** context) {
  return static_cast<TScoreServer*>(server)->OnRequest(connection, url, method, uploadSize, context) ? MHD_YES
                                                                                                    : MHD_NO;
}

void CompletedThunk(void* server, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
  static_cast<TScoreServer*>(server)->OnCompleted(connection, context);
}

void ConnectionThunk(void* server, MHD_Connection* connection, void** socketContext,
                     MHD_ConnectionNotificationCode code) {
  static_cast<TScoreServer*>(server)->OnConnection(connection, socketContext,
                                                   code == MHD_CONNECTION_NOTIFY_STARTED);
}

void* UriThunk(void* server, const char* uri, MHD_Connection*) {
  return static_cast<TScoreServer*>(server)->OnUri(uri);
}

using TRequestRef = std::shared_ptr<TScoreServer::TRequest>;

}  // namespace

std::string NewToken() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::uniform_int_distribution<int> pick(0, 61);
  std::string token;
  for (int i = 0; i < 22; ++i) token += kChars[pick(source)];
  return token;
}

TScoreServer::TScoreServer(TScoreStore& store, TServerOptions options)
    : FStore(store), FOptions(std::move(options)) {
  for (const std::string& proxy : FOptions.TrustedProxies) FTrusted.insert(CanonicalAddress(proxy));
  FTrusted.erase("");
}

TScoreServer::~TScoreServer() {
  if (FListenSocket >= 0) close(FListenSocket);
}

int64_t TScoreServer::Now() const {
  if (FOptions.Clock) return FOptions.Clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int TScoreServer::Bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  for (addrinfo* at = found; at && FListenSocket < 0; at = at->ai_next) {
    int s = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (s < 0) continue;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(s, at->ai_addr, at->ai_addrlen) == 0 && listen(s, FOptions.Backlog) == 0) {
      FListenSocket = s;
      FIpv6 = at->ai_family == AF_INET6;
    } else {
      close(s);
    }
  }
  freeaddrinfo(found);
  if (FListenSocket < 0) return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(FListenSocket, reinterpret_cast<sockaddr*>(&bound), &length);
  return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                     : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

bool TScoreServer::Listen() {
  if (FListenSocket < 0) return false;
  {
    std::lock_guard<std::mutex> guard(FStopLock);
    if (FStopRequested) return true;
  }
  for (int i = 0; i < std::max(1, FOptions.Workers); ++i) FWorkers.emplace_back([this] { Work(); });
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  if (FIpv6) flags |= MHD_USE_IPv6;
  // The memory of a connection holds its headers, MHD's record of each header line (as much again
  // and more for many short lines) and its reply's headers; a request over it is refused with 431 by
  // MHD itself, a smaller one over the bound by the handler. Only the pages used are resident.
  const size_t memory = 4 * FOptions.MaxHeaderBytes + 32 * 1024;
  FDaemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &AccessThunk, this, MHD_OPTION_LISTEN_SOCKET, FListenSocket,
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(FOptions.MaxConnections),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(FOptions.ConnectionsPerAddress),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
      // No progress at all for this long closes a connection; the headers have their own deadline.
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(FOptions.HeaderTimeoutSeconds + 5),
      MHD_OPTION_NOTIFY_COMPLETED, &CompletedThunk, this, MHD_OPTION_NOTIFY_CONNECTION, &ConnectionThunk,
      this, MHD_OPTION_URI_LOG_CALLBACK, &UriThunk, this, MHD_OPTION_END);
  if (!FDaemon) {
    {
      std::lock_guard<std::mutex> guard(FJobsLock);
      FWorkersQuit = true;
    }
    FJobsChanged.notify_all();
    for (std::thread& worker : FWorkers) worker.join();
    FWorkers.clear();
    return false;
  }
  std::thread watcher([this] { Watch(); });
  {
    std::unique_lock<std::mutex> guard(FStopLock);
    FStopAsked.wait(guard, [this] { return FStopRequested; });
  }
  // Stopping: no new connections; the requests read whole get their answers (the store's work waited
  // for kStopGrace at most, then 503); then every connection is closed.
  FStopping = true;
  const auto deadline = Clock::now() + kStopGrace;
  MHD_socket listening = MHD_quiesce_daemon(FDaemon);
  if (listening != MHD_INVALID_SOCKET) {
    close(listening);
    FListenSocket = -1;
  }
  {
    std::unique_lock<std::mutex> guard(FJobsLock);
    FJobsChanged.wait_until(guard, deadline, [this] { return FJobs.empty() && FBusy == 0; });
  }
  while (FAnswering > 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  {
    // Whatever is still waiting on the store gets 503 now; a worker finishing later resumes nothing.
    std::lock_guard<std::mutex> guard(FJobsLock);
    FWorkersQuit = true;
    FJobs.clear();
    for (const TRequestRef& request : FWaiting) {
      request->Answered = true;
      request->Reply = {503, "server stopping\n"};
      MHD_resume_connection(request->Connection);
    }
    FWaiting.clear();
  }
  FJobsChanged.notify_all();
  // The 503s just queued are sent before the connections close, if the clients read them at once.
  const auto flush = Clock::now() + std::chrono::milliseconds(200);
  while (FAnswering > 0 && Clock::now() < flush) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  MHD_stop_daemon(FDaemon);
  FDaemon = nullptr;
  watcher.join();
  for (std::thread& worker : FWorkers) worker.join();
  FWorkers.clear();
  return true;
}

void TScoreServer::Stop() {
  {
    std::lock_guard<std::mutex> guard(FStopLock);
    FStopRequested = true;
  }
  FStopAsked.notify_all();
}

void TScoreServer::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> guard(FJobsLock);
    FJobs.push_back(std::move(job));
  }
  FJobsChanged.notify_one();
}

void TScoreServer::Work() {
  std::unique_lock<std::mutex> guard(FJobsLock);
  for (;;) {
    FJobsChanged.wait(guard, [this] { return FWorkersQuit || !FJobs.empty(); });
    if (FJobs.empty()) return;
    std::function<void()> job = std::move(FJobs.front());
    FJobs.pop_front();
    ++FBusy;
    guard.unlock();
    job();
    guard.lock();
    --FBusy;
    FJobsChanged.notify_all();
  }
}

void* TScoreServer::OnUri(const char* uri) {
  auto* request = new TRequestRef(std::make_shared<TRequest>());
  (*request)->Target = uri ? uri : "";
  return request;
}

void TScoreServer::OnConnection(MHD_Connection* connection, void** socketContext, bool opened) {
  std::lock_guard<std::mutex> guard(FConnectionsLock);
  if (opened) {
    auto* state = new TConnection;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    state->Socket = info ? info->connect_fd : -1;
    // Replies are small and the game waits for each: sent at once, not held back to fill a packet.
    int one = 1;
    if (state->Socket >= 0) setsockopt(state->Socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    FConnections.insert(state);
    *socketContext = state;
    return;
  }
  auto* state = static_cast<TConnection*>(*socketContext);
  if (!state) return;
  FConnections.erase(state);
  delete state;
  *socketContext = nullptr;
}

void TScoreServer::Watch() {
  int64_t lastMinute = -1;
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(FStopLock);
      if (FStopAsked.wait_for(guard, kWatchPeriod, [this] { return FStopRequested; })) return;
    }
    const auto late = Clock::now() - std::chrono::seconds(FOptions.HeaderTimeoutSeconds);
    {
      // The connection cannot be closed under MHD: its socket gets the 408 and is shut down, which
      // MHD sees as the client gone. Done under the lock that MHD's close notice takes, so the socket
      // is still this connection's.
      std::lock_guard<std::mutex> guard(FConnectionsLock);
      for (TConnection* state : FConnections) {
        if (state->InRequest || state->TimedOut || state->Since > late || state->Socket < 0) continue;
        state->TimedOut = true;
        (void)!send(state->Socket, kTimeoutReply, sizeof kTimeoutReply - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(state->Socket, SHUT_RDWR);
      }
    }
    const int64_t minute = Now() / 60;
    if (minute != lastMinute) {
      lastMinute = minute;
      Post([this, minute] {
        try {
          FStore.ForgetCounts(minute);
        } catch (const std::exception& error) {
          StoreFailed(error, ++FTickets);
        }
      });
    }
  }
}

namespace {

using THeaders = std::vector<std::pair<const char*, std::string>>;

// Answers `request` now with `status`; `close` ends the connection after it. An open `file` is sent
// instead of `body`, from a descriptor of MHD's own.
bool Queue(MHD_Connection* connection, int status, const std::string& body, const char* type, bool close,
           const THeaders& headers = {}, const TStaticFile& file = {}) {
  MHD_Response* response = nullptr;
  if (file.File) {
    const int own = fcntl(file.File->Fd(), F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    response = MHD_create_response_from_fd_at_offset64(file.Size, own, 0);
    if (!response) ::close(own);
  } else {
    response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  }
  if (!response) return false;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  for (const auto& [name, value] : headers) MHD_add_response_header(response, name, value.c_str());
  if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const bool queued = MHD_queue_response(connection, static_cast<unsigned>(status), response) == MHD_YES;
  MHD_destroy_response(response);
  return queued;
}

MHD_Result CollectArgument(void* out, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                           size_t valueSize) {
  static_cast<std::multimap<std::string, std::string>*>(out)->emplace(
      std::string(key, keySize), value ? std::string(value, valueSize) : std::string());
  return MHD_YES;
}

struct TForwarded {
  std::string Last;
};

MHD_Result CollectForwarded(void* out, MHD_ValueKind, const char* key, size_t, const char* value, size_t size) {
  if (key && value && strcasecmp(key, "X-Forwarded-For") == 0)
    static_cast<TForwarded*>(out)->Last = std::string(value, size);
  return MHD_YES;
}

}  // namespace

int TScoreServer::OnRequest(MHD_Connection* connection, const char* url, const char* method,
                            size_t* uploadSize, void** context) {
  if (!*context) *context = OnUri("");
  TRequestRef request = *static_cast<TRequestRef*>(*context);
  if (!request->Read) {
    request->Read = true;
    request->Connection = connection;
    request->Method = method ? method : "";
    request->Path = url ? url : "";
    ++FAnswering;
    const MHD_ConnectionInfo* socketInfo =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* state = socketInfo ? static_cast<TConnection*>(socketInfo->socket_context) : nullptr;
    if (state) {
      std::lock_guard<std::mutex> guard(FConnectionsLock);
      if (state->TimedOut) return false;
      state->InRequest = true;
    }
    if (FStopping) return false;
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    request->Address = AddressText(peer ? peer->client_addr : nullptr);
    if (FTrusted.count(request->Address)) {
      // From a proxy: its last entry is the address that connected to it.
      TForwarded forwarded;
      MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &CollectForwarded, &forwarded);
      const size_t comma = forwarded.Last.rfind(',');
      std::string client =
          CanonicalAddress(comma == std::string::npos ? forwarded.Last : forwarded.Last.substr(comma + 1));
      if (!client.empty()) request->Address = client;
    }
    const MHD_ConnectionInfo* header = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (header && header->header_size > FOptions.MaxHeaderBytes) {
      request->Reply = {431, "request headers too large\n"};
      return Queue(connection, 431, request->Reply.Body, request->Reply.Type, true);
    }
    if (request->Target.size() + request->Method.size() + 10 > kMaxRequestLine) {
      request->Reply = {414, "request too long\n"};
      return Queue(connection, 414, request->Reply.Body, request->Reply.Type, true);
    }
    if (request->Method != "GET" && request->Method != "HEAD") {
      request->Reply = {405, "GET expected\n"};
      return Queue(connection, 405, request->Reply.Body, request->Reply.Type, true);
    }
    return true;
  }
  if (*uploadSize > 0) {
    request->BodyBytes += *uploadSize;
    *uploadSize = 0;
    if (request->BodyBytes <= kMaxBody) return true;
    request->Reply = {413, "request too large\n"};
    return Queue(connection, 413, request->Reply.Body, request->Reply.Type, true);
  }
  if (!request->Dispatched) {
    request->Dispatched = true;
    if (FStopping) return false;
    auto args = std::make_shared<std::multimap<std::string, std::string>>();
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, args.get());
    request->Health = request->Path == "/healthz";
    MHD_suspend_connection(connection);
    {
      std::lock_guard<std::mutex> guard(FJobsLock);
      FWaiting.insert(request);
    }
    Post([this, request, args] {
      TReply reply = Answer(request->Path, *args, request->Address);
      // Under the jobs lock: a stop answers what is still waiting, under it too, and then no
      // connection may be resumed any more.
      std::lock_guard<std::mutex> guard(FJobsLock);
      if (request->Answered) return;
      request->Answered = true;
      request->Reply = std::move(reply);
      MHD_resume_connection(request->Connection);
      FWaiting.erase(request);
    });
    return true;
  }
  // Resumed with the reply ready.
  return Queue(connection, request->Reply.Status, request->Reply.Body, request->Reply.Type, false,
               request->Reply.Headers, request->Reply.File);
}

void TScoreServer::OnCompleted(MHD_Connection* connection, void** context) {
  auto* holder = static_cast<TRequestRef*>(*context);
  *context = nullptr;
  const MHD_ConnectionInfo* socketInfo = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (auto* state = socketInfo ? static_cast<TConnection*>(socketInfo->socket_context) : nullptr) {
    std::lock_guard<std::mutex> guard(FConnectionsLock);
    state->InRequest = false;
    state->Since = Clock::now();
  }
  if (!holder) return;
  TRequestRef request = *holder;
  delete holder;
  if (request->Read) --FAnswering;
  const bool log = FOptions.LogRequests && (!request->Health || FOptions.LogHealth);
  if (!log) return;
  // MHD's own refusals (431 for headers over its memory, 400 for a malformed request) reach here
  // without the handler: their status is MHD's.
  int status = request->Reply.Status;
  size_t bytes = request->Reply.File.File ? request->Reply.File.Size : request->Reply.Body.size();
  std::string address = request->Address;
  if (!request->Read || !request->Answered) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
    if (!request->Read || (info && info->http_status)) status = info ? static_cast<int>(info->http_status) : 0;
    if (!request->Read) bytes = 0;
    if (address.empty()) {
      const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      address = AddressText(peer ? peer->client_addr : nullptr);
    }
  }
  if (status == 0) return;  // closed before any reply
  LogLine(address, request->Method, request->Target, status, bytes,
          std::chrono::duration<double, std::milli>(Clock::now() - request->Start).count());
}

void TScoreServer::StoreFailed(const std::exception& error, uint64_t ticket) {
  std::lock_guard<std::mutex> guard(FLogLock);
  FFailedTicket = std::max(FFailedTicket, ticket);
  if (FLastStoreError == error.what()) return;
  FLastStoreError = error.what();
  std::string line = std::string("tumblewick-scores: store: ") + error.what() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void TScoreServer::StoreAnswered(uint64_t ticket) {
  std::lock_guard<std::mutex> guard(FLogLock);
  // Only an answer to work begun after the last failure says the store is back: workers finish in
  // any order.
  if (FLastStoreError.empty() || ticket < FFailedTicket) return;
  FLastStoreError.clear();
  std::fputs("tumblewick-scores: store: answering again\n", stderr);
}

std::string TScoreServer::Cached(const std::string& key, const std::function<std::string()>& make) {
  const int64_t now = FOptions.CacheClock ? FOptions.CacheClock()
                                          : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                Clock::now().time_since_epoch())
                                                .count();
  {
    std::lock_guard<std::mutex> guard(FCacheLock);
    auto found = FCache.find(key);
    if (found != FCache.end() && now - found->second.Made < FOptions.PageCacheMilliseconds)
      return found->second.Body;
  }
  // Made outside the lock: a slow store holds up no other page.
  std::string body = make();
  std::lock_guard<std::mutex> guard(FCacheLock);
  if (FCache.size() >= kMaxCachedPages) FCache.clear();
  FCache[key] = {now, body};
  return body;
}

TScoreServer::TReply TScoreServer::Answer(const std::string& path,
                                          const std::multimap<std::string, std::string>& args,
                                          const std::string& address) {
  TReply page;
  if (AnswerPage(path, page)) return page;
  // A store that fails (the database gone) fails the request; the next one tries the store again.
  const uint64_t ticket = ++FTickets;
  try {
    TReply reply;
    if (path == "/cgi/version.pl") {
      reply = AnswerVersionScript(args, address);
    } else if (path == "/api/scores") {
      auto found = args.find("country");
      const std::string country = found == args.end() ? "" : found->second;
      reply = {200, Cached("json:" + country, [&] { return ScoresJson(FStore.Best(country, kPageRows)); }),
               "application/json; charset=utf-8"};
    } else if (path == kFeedPath) {
      reply = {200,
               Cached("feed", [&] { return ScoresFeed(EnglishTexts(), FStore.Newest(kFeedRows), Now()); }),
               "application/atom+xml; charset=utf-8"};
      reply.Headers.emplace_back(MHD_HTTP_HEADER_CACHE_CONTROL, FreshFor());
    } else if (path == "/healthz") {
      FStore.Check();
      reply = {200, "ok\n"};
    } else {
      return {404, "not found\n"};
    }
    StoreAnswered(ticket);
    return reply;
  } catch (const std::exception& error) {
    if (FOptions.LogRequests) StoreFailed(error, ticket);
    return {503, "store unavailable\n"};
  }
}

std::string TScoreServer::FreshFor() const {
  return "public, max-age=" + std::to_string(std::max<int64_t>(0, FOptions.PageCacheMilliseconds / 1000));
}

bool TScoreServer::AnswerPage(const std::string& path, TReply& reply) {
  if (path == kHomePagePath) {
    const TPageTexts& texts = EnglishTexts();
    reply = {200,
             Cached("home",
                    [&] {
                      // A screenshot missing from the folder is left out of the page.
                      std::vector<TScreenshotText> present;
                      for (const TScreenshotText& shot : texts.Screenshots)
                        if (StaticFileServed(FOptions.PagesFolder, shot.File)) present.push_back(shot);
                      return HomePage(texts, present, PackagesIn(FOptions.PagesFolder));
                    }),
             "text/html; charset=utf-8"};
    reply.Headers.emplace_back(MHD_HTTP_HEADER_CACHE_CONTROL, FreshFor());
    return true;
  }
  if (path.compare(0, kStaticPrefix.size(), kStaticPrefix) != 0) return false;
  TStaticFile file;
  if (!OpenStaticFile(FOptions.PagesFolder, path.substr(kStaticPrefix.size()), file)) {
    reply = {404, "not found\n"};
    return true;
  }
  reply = {200, "", file.Type};
  reply.File = std::move(file);
  reply.Headers = {{MHD_HTTP_HEADER_CACHE_CONTROL, kStaticCaching},
                   {MHD_HTTP_HEADER_LAST_MODIFIED, HttpDate(reply.File.Modified)},
                   {"X-Content-Type-Options", "nosniff"}};
  return true;
}

TScoreServer::TReply TScoreServer::AnswerVersionScript(const std::multimap<std::string, std::string>& args,
                                                       const std::string& address) {
  auto value = [&](const char* key) {
    auto found = args.find(key);
    return found == args.end() ? std::string() : found->second;
  };
  if (value("prg") != "Tumblewick") return {400, "unknown program\n"};
  const int64_t now = Now();
  if (args.count("version")) {
    if (!FStore.CountRequest(address, TRequestKind::Version, now / 60, FOptions.VersionsPerMinute))
      return {429, "too many requests\n"};
    std::string token = NewToken();
    FStore.AddToken(token, now, now + FOptions.TokenLifetime);
    return {200, "OK|Tumblewick|" + std::string(kGameVersion) + "|scores|" + token + "|"};
  }
  if (args.count("hs")) {
    if (!FStore.CountRequest(address, TRequestKind::Submission, now / 60, FOptions.SubmissionsPerMinute))
      return {429, "too many requests\n"};
    if (args.count("inf") != 1) return {400, "one inf expected\n"};
    TSubmission submission;
    std::string error;
    if (!ReadSubmission(value("inf"), submission, error)) return {400, error + "\n"};
    TScoreRow row;
    row.NameMik = submission.Name;
    row.Name = Utf8FromMik(submission.Name);
    row.CountryMik = submission.Country;
    row.Country = Utf8FromMik(submission.Country);
    row.Score = submission.Score;
    row.Time = now;
    if (!FStore.RedeemAndStore(submission.Token, row)) return {403, "bad token\n"};
    return {200, "OK\n"};
  }
  if (args.count("show")) {
    std::string country = value("country");
    return {200, Cached("page:" + country,
                        [&] { return ScoresPage(FStore.Best(country, kPageRows), country, FStore.Countries(200)); }),
            "text/html; charset=utf-8"};
  }
  return {400, "unknown request\n"};
}
