/*
 * Fetches one address into a string through the libcurl function table. HttpGet makes its own
 * handles for each call and drives the transfer in a loop, so that it can look at the stop flag
 * between steps, while AppendBody collects the reply. After a failure the body may hold part of a
 * reply, so only the result tells whether to use it.
 */
#include "online/HttpGet.h"

#include <csignal>
#include <memory>
#include <mutex>

#include "online/CurlApi.h"
#include "protocol/ScoreProtocol.h"

namespace {

struct TBody {
  std::string* Text;
  size_t Limit;
  bool TooLong = false;
};

// libcurl hands over the reply in pieces, so the limit is tested on the running total. With 60000
// of 65536 bytes stored, a piece of 6000 is refused whole; exactly 65536 in all still passes.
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
  const TCurlApi* Curl;
  void operator()(CURLM* multi) const { Curl->multi_cleanup(multi); }
};
struct TEasyDeleter {
  const TCurlApi* Curl;
  void operator()(CURL* easy) const { Curl->easy_cleanup(easy); }
};

const std::string& UserAgent() {
  static const std::string agent = "Tumblewick/" + std::string(kGameVersion);
  return agent;
}

}  // namespace

// A server that closes the connection under a TLS write would otherwise end the game with SIGPIPE.
// libcurl is loaded here (or by the first request, whichever comes first); a failure shows in HttpGet.
void HttpInit() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
  });
  std::string ignored;
  CurlApi(ignored);
}

bool HttpGet(const std::string& url, std::string& body, const std::atomic<bool>& stop, std::string& error,
             const THttpLimits& limits) {
  body.clear();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test, and
  // a case-sensitive one.
  const char* scheme = url.rfind("https://", 0) == 0  ? "https"
                       : url.rfind("http://", 0) == 0 ? "http"
                                                      : nullptr;
  if (!scheme) {
    error = "not an http or https address";
    return false;
  }
  std::string loadError;
  const TCurlApi* curl = CurlApi(loadError);
  if (!curl) {
    error = "no HTTP client (" + loadError + ")";
    return false;
  }
  // Each exit after the handle is added to multi removes it again first, so both can then be freed
  // in either order.
  std::unique_ptr<CURL, TEasyDeleter> easy(curl->easy_init(), TEasyDeleter{curl});
  std::unique_ptr<CURLM, TMultiDeleter> multi(curl->multi_init(), TMultiDeleter{curl});
  if (!easy || !multi) {
    error = "no HTTP client";
    return false;
  }
  TBody sink{&body, limits.MaxBodyBytes};
  CURL* e = easy.get();
  curl->easy_setopt(e, CURLOPT_URL, url.c_str());
  curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme);
  curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.ConnectTimeoutMs);
  curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.TotalTimeoutMs);
  // Refuses a reply whose announced length is too large; AppendBody covers those that announce
  // none.
  curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBodyBytes));
  curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendBody);
  curl->easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl->easy_setopt(e, CURLOPT_USERAGENT, UserAgent().c_str());
  curl->easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for timeouts, which matters because requests run on the score
  // thread.
  curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl->multi_add_handle(multi.get(), e);

  int running = 1;
  while (running) {
    if (stop.load()) {
      curl->multi_remove_handle(multi.get(), e);
      error = "stopped";
      return false;
    }
    if (curl->multi_perform(multi.get(), &running) != CURLM_OK) break;
    // Wakes on network activity or after 100 ms, which bounds how long a stop request goes unseen.
    if (running) curl->multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  // Stands as the failure when the loop broke off and no completion message was queued.
  CURLcode result = CURLE_RECV_ERROR;
  int queued = 0;
  // Read before the handle is removed, since a message does not outlive its handle's removal.
  while (CURLMsg* message = curl->multi_info_read(multi.get(), &queued))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  curl->multi_remove_handle(multi.get(), e);
  // Tested before the result, which would show the refusal in AppendBody only as a general write
  // error.
  if (sink.TooLong) {
    error = "reply too long";
    return false;
  }
  if (result != CURLE_OK) {
    error = curl->easy_strerror(result);
    return false;
  }
  return true;
}
