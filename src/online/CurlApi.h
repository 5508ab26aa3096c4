// libcurl, loaded on the first HTTP request rather than linked: it and its TLS, Kerberos and LDAP
// libraries cost several milliseconds of every start, and most sessions never send a score.
// The HTTP client calls libcurl through this table only.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

struct TCurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The names libcurl's library goes by on this system, tried in order.
std::vector<std::string> CurlLibraryNames();

// Loads libcurl from the first of `names` that opens and resolves every function of the table.
// False when the library is missing or lacks a function, with the reason in `error`; the table is
// then left empty. A library that resolved stays loaded for the rest of the process.
bool LoadCurlApi(const std::vector<std::string>& names, TCurlApi& api, std::string& error);

// The process's libcurl, loaded and globally initialised on the first call (thread-safe, once); null
// when it cannot be loaded, with the reason in `error`.
const TCurlApi* CurlApi(std::string& error);

// For tests: the names CurlApi() will try instead of CurlLibraryNames(). Only before its first call.
void SetCurlLibraryNamesForTest(std::vector<std::string> names);
