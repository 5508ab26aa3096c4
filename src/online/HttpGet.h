// One HTTP GET for the score exchange, through libcurl, bounded in every way a server could stall or
// flood the game: connect within 5 s, the whole request within 10 s, a reply body of at most 64 KiB
// (more fails the request), http and https only, redirects only within the same scheme, an error
// status is a failure. A stop request ends the transfer within about 100 ms.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

struct THttpLimits {
  long ConnectTimeoutMs = 5000;
  long TotalTimeoutMs = 10000;
  size_t MaxBodyBytes = 64 * 1024;
};

// True with the reply body when the request succeeded; false on any failure, with a short reason.
bool HttpGet(const std::string& url, std::string& body, const std::atomic<bool>& stop, std::string& error,
             const THttpLimits& limits = {});

// Ignores SIGPIPE and loads and sets libcurl up for the process (once; a later call does nothing);
// called on the game thread before an exchange starts. Without libcurl every HttpGet fails.
void HttpInit();
