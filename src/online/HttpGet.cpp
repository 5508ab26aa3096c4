#include "online/HttpGet.h"

#include <curl/curl.h>

#include <csignal>
#include <memory>
#include <mutex>

#include "online/protocol/ScoreProtocol.h"

namespace {

struct TBody {
  std::string* Text;
  size_t Limit;
  bool TooLong = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<TBody*>(user);
  size_t bytes = size * count;
  if (body->Text->size() + bytes > body->Limit) {
    body->TooLong = true;
    return 0;  // fails the transfer
  }
  body->Text->append(data, bytes);
  return bytes;
}

struct TMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct TEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

const std::string& UserAgent() {
  static const std::string agent = "Tumblewick/" + std::string(kGameVersion);
  return agent;
}

}  // namespace

// A server that closes the connection under a TLS write would otherwise end the game with SIGPIPE.
void HttpInit() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

bool HttpGet(const std::string& url, std::string& body, const std::atomic<bool>& stop, std::string& error,
             const THttpLimits& limits) {
  body.clear();
  const char* scheme = url.rfind("https://", 0) == 0  ? "https"
                       : url.rfind("http://", 0) == 0 ? "http"
                                                      : nullptr;
  if (!scheme) {
    error = "not an http or https address";
    return false;
  }
  std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, TMultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    error = "no HTTP client";
    return false;
  }
  TBody sink{&body, limits.MaxBodyBytes};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.ConnectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.TotalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent().c_str());
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_multi_add_handle(multi.get(), e);

  int running = 1;
  while (running) {
    if (stop.load()) {
      curl_multi_remove_handle(multi.get(), e);
      error = "stopped";
      return false;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  CURLcode result = CURLE_RECV_ERROR;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  curl_multi_remove_handle(multi.get(), e);
  if (sink.TooLong) {
    error = "reply too long";
    return false;
  }
  if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
    return false;
  }
  return true;
}
