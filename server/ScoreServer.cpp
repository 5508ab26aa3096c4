#include "ScoreServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "ScorePage.h"
#include "core/MikText.h"
#include "online/protocol/ScoreProtocol.h"

namespace {

constexpr size_t kMaxRequestLine = 8192;
constexpr int kPageRows = 100;
// The page cache forgets everything when it holds this many pages (one per country asked for).
constexpr size_t kMaxCachedPages = 64;

void Reply(httplib::Response& res, int status, const std::string& body,
           const char* type = "text/plain; charset=utf-8") {
  res.status = status;
  res.set_content(body, type);
}

// The request line's target, cut and made printable for the log.
std::string LogTarget(const std::string& target) {
  std::string out;
  for (char c : target.substr(0, 120)) out += (c > ' ' && c < 0x7F) ? c : '?';
  if (target.size() > 120) out += "...";
  return out;
}

void LogRequest(const httplib::Request& req, const httplib::Response& res) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
  // A request refused before it was read whole (a request line over the limit) has no fields yet.
  auto field = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  std::string line = std::string(stamp) + " " + field(req.remote_addr) + " " + field(req.method) + " " +
                     field(LogTarget(req.target)) + " " + std::to_string(res.status) + " " +
                     std::to_string(res.body.size()) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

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
    : FHttp(std::make_unique<httplib::Server>()), FStore(store), FOptions(std::move(options)) {
  int workers = FOptions.Workers;
  FHttp->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
  FHttp->set_read_timeout(5, 0);
  FHttp->set_write_timeout(5, 0);
  FHttp->set_keep_alive_timeout(2);
  FHttp->set_payload_max_length(8192);
  // Replies are small and the game waits for each: sent at once, not held back to fill a packet.
  FHttp->set_tcp_nodelay(true);
  if (FOptions.LogRequests) FHttp->set_logger(LogRequest);
  Route();
}

TScoreServer::~TScoreServer() = default;

int64_t TScoreServer::Now() const {
  if (FOptions.Clock) return FOptions.Clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int TScoreServer::Bind(const std::string& host, int port) {
  if (port == 0) return FHttp->bind_to_any_port(host);
  return FHttp->bind_to_port(host, port) ? port : -1;
}

bool TScoreServer::Listen() {
  bool served = FHttp->listen_after_bind();
  FListenDone = true;
  return served;
}

// httplib ignores a stop that comes before its loop runs, and only its loop closes the listening
// socket; so a stop waits (briefly, bounded) for the loop to be running.
void TScoreServer::Stop() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!FHttp->is_running() && !FListenDone && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  FHttp->stop();
}

std::string TScoreServer::Cached(const std::string& key, const std::function<std::string()>& make) {
  const int64_t now = FOptions.CacheClock ? FOptions.CacheClock()
                                          : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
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

void TScoreServer::Route() {
  FHttp->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.target.size() + req.method.size() + 10 <= kMaxRequestLine)
      return httplib::Server::HandlerResponse::Unhandled;
    Reply(res, 414, "request too long\n");
    return httplib::Server::HandlerResponse::Handled;
  });

  // A store that fails (the database gone) fails the request; the next one tries the store again.
  FHttp->set_exception_handler(
      [this](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& error) {
          if (!FOptions.LogRequests) return Reply(res, 503, "store unavailable\n");
          std::string line = std::string("tumblewick-scores: store: ") + error.what() + "\n";
          std::fwrite(line.data(), 1, line.size(), stderr);
        } catch (...) {
        }
        Reply(res, 503, "store unavailable\n");
      });

  FHttp->Get("/cgi/version.pl", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("prg") != "Tumblewick") return Reply(res, 400, "unknown program\n");
    const int64_t now = Now();
    if (req.has_param("version")) {
      if (!FStore.CountRequest(req.remote_addr, TRequestKind::Version, now / 60, FOptions.VersionsPerMinute))
        return Reply(res, 429, "too many requests\n");
      std::string token = NewToken();
      FStore.AddToken(token, now, now + FOptions.TokenLifetime);
      return Reply(res, 200, "OK|Tumblewick|" + std::string(kGameVersion) + "|scores|" + token + "|");
    }
    if (req.has_param("hs")) {
      if (!FStore.CountRequest(req.remote_addr, TRequestKind::Submission, now / 60,
                               FOptions.SubmissionsPerMinute))
        return Reply(res, 429, "too many requests\n");
      if (req.get_param_value_count("inf") != 1) return Reply(res, 400, "one inf expected\n");
      TSubmission submission;
      std::string error;
      if (!ReadSubmission(req.get_param_value("inf"), submission, error))
        return Reply(res, 400, error + "\n");
      TScoreRow row;
      row.NameMik = submission.Name;
      row.Name = Utf8FromMik(submission.Name);
      row.CountryMik = submission.Country;
      row.Country = Utf8FromMik(submission.Country);
      row.Score = submission.Score;
      row.Time = now;
      row.Address = req.remote_addr;
      if (!FStore.RedeemAndStore(submission.Token, row)) return Reply(res, 403, "bad token\n");
      return Reply(res, 200, "OK\n");
    }
    if (req.has_param("show")) {
      std::string country = req.get_param_value("country");
      return Reply(
          res, 200,
          Cached("page:" + country,
                 [&] { return ScoresPage(FStore.Best(country, kPageRows), country, FStore.Countries(200)); }),
          "text/html; charset=utf-8");
    }
    Reply(res, 400, "unknown request\n");
  });

  FHttp->Get("/api/scores", [this](const httplib::Request& req, httplib::Response& res) {
    std::string country = req.get_param_value("country");
    Reply(res, 200, Cached("json:" + country, [&] { return ScoresJson(FStore.Best(country, kPageRows)); }),
          "application/json; charset=utf-8");
  });
}
