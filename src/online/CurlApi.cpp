/*
 * Finds libcurl at run time and fills a table of its function pointers, through which the program
 * then calls it. CurlApi runs LoadCurlApi once per process and keeps the outcome, good or bad, for
 * later callers. Names stored for a test replace the system's list only if they are set before
 * that first call.
 */
#include "online/CurlApi.h"

#include <mutex>

#include "engine/SharedLibrary.h"

namespace {

std::vector<std::string>& NamesForTest() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

std::vector<std::string> CurlLibraryNames() {
#if defined(_WIN32)
  return {"libcurl-4.dll", "libcurl.dll"};
#elif defined(__APPLE__)
  return {"libcurl.4.dylib"};
#else
  return {"libcurl.so.4"};
#endif
}

bool LoadCurlApi(const std::vector<std::string>& names, TCurlApi& api, std::string& error) {
  TSharedLibrary library;
  // Filled as a local table first, so that the caller's table receives either the full set or
  // nothing.
  TCurlApi loaded;
  if (library.Open(names)) {
    library.Resolve(loaded.global_init, "curl_global_init");
    library.Resolve(loaded.easy_init, "curl_easy_init");
    library.Resolve(loaded.easy_cleanup, "curl_easy_cleanup");
    library.Resolve(loaded.easy_setopt, "curl_easy_setopt");
    library.Resolve(loaded.easy_strerror, "curl_easy_strerror");
    library.Resolve(loaded.multi_init, "curl_multi_init");
    library.Resolve(loaded.multi_cleanup, "curl_multi_cleanup");
    library.Resolve(loaded.multi_add_handle, "curl_multi_add_handle");
    library.Resolve(loaded.multi_remove_handle, "curl_multi_remove_handle");
    library.Resolve(loaded.multi_perform, "curl_multi_perform");
    library.Resolve(loaded.multi_poll, "curl_multi_poll");
    library.Resolve(loaded.multi_info_read, "curl_multi_info_read");
  }
  if (!library.Complete()) {
    api = {};
    error = "libcurl could not be loaded: " + library.Error();
    return false;
  }
  // The pointers in the table lead into the library's code, so it must stay loaded after this
  // local object is gone.
  library.Keep();
  api = loaded;
  return true;
}

const TCurlApi* CurlApi(std::string& error) {
  static std::once_flag once;
  static TCurlApi api;
  static bool loaded = false;
  static std::string failure;
  // Concurrent first callers wait here until one has finished. A failure is remembered too: later
  // calls return null with the same reason and do not try again.
  std::call_once(once, [] {
    const std::vector<std::string>& forTest = NamesForTest();
    loaded = LoadCurlApi(forTest.empty() ? CurlLibraryNames() : forTest, api, failure);
    // Before any other libcurl call and on one thread only, as libcurl asks.
    if (loaded && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      loaded = false;
      failure = "libcurl could not be initialised";
    }
  });
  if (!loaded) error = failure;
  return loaded ? &api : nullptr;
}

void SetCurlLibraryNamesForTest(std::vector<std::string> names) {
  NamesForTest() = std::move(names);
}
