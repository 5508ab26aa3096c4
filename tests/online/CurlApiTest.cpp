// libcurl loaded at run time: the real library gives every function of the table; a missing library,
// or one without libcurl's functions, gives a reason naming it and an empty table; and without
// libcurl every request fails with that reason while a server stands ready. The process loads
// libcurl once, so that case runs in a process of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TestServers.h"
#include "helpers/OtherLibrary.h"
#include "online/CurlApi.h"
#include "online/HttpGet.h"

namespace {

std::vector<std::pair<const char*, bool>> Resolved(const TCurlApi& api) {
  return {{"curl_global_init", api.global_init != nullptr},
          {"curl_easy_init", api.easy_init != nullptr},
          {"curl_easy_cleanup", api.easy_cleanup != nullptr},
          {"curl_easy_setopt", api.easy_setopt != nullptr},
          {"curl_easy_strerror", api.easy_strerror != nullptr},
          {"curl_multi_init", api.multi_init != nullptr},
          {"curl_multi_cleanup", api.multi_cleanup != nullptr},
          {"curl_multi_add_handle", api.multi_add_handle != nullptr},
          {"curl_multi_remove_handle", api.multi_remove_handle != nullptr},
          {"curl_multi_perform", api.multi_perform != nullptr},
          {"curl_multi_poll", api.multi_poll != nullptr},
          {"curl_multi_info_read", api.multi_info_read != nullptr}};
}

TEST(CurlApi, TheSystemLibraryGivesEveryFunction) {
  TCurlApi api;
  std::string error;
  ASSERT_TRUE(LoadCurlApi(CurlLibraryNames(), api, error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  for (const auto& [name, found] : Resolved(api)) EXPECT_TRUE(found) << name;
  EXPECT_STREQ(api.easy_strerror(CURLE_OK), "No error");
}

TEST(CurlApi, ALibraryThatCannotServeGivesItsReasonAndAnEmptyTable) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> reason;  // parts of the error text
  } cases[] = {
      {{"libtw-no-such-curl.so.4"}, {"libcurl could not be loaded", "cannot load libtw-no-such-curl.so.4"}},
      {{"libtw-no-such-curl.so.4", "libtw-nor-this.so.4"},
       {"cannot load libtw-no-such-curl.so.4 (", "), libtw-nor-this.so.4 ("}},
      {{}, {"no library named"}},
      {{SdlLibraryName()}, {SdlLibraryName() + " lacks curl_global_init curl_easy_init"}},
  };
  for (const auto& c : cases) {
    TCurlApi api;
    std::string error;
    ASSERT_TRUE(LoadCurlApi(CurlLibraryNames(), api, error)) << error;  // a full table to be emptied
    EXPECT_FALSE(LoadCurlApi(c.names, api, error)) << c.reason.front();
    for (const std::string& part : c.reason) EXPECT_NE(error.find(part), std::string::npos) << error;
    for (const auto& [name, found] : Resolved(api)) EXPECT_FALSE(found) << name << " after: " << error;
  }
}

// Without libcurl: every request to a server that would answer fails with the reason, and prints it.
// Exits 0 when both requests fail that way; else prints what went wrong and exits 1.
[[noreturn]] void RequestWithoutCurl() {
  SetCurlLibraryNamesForTest({"libtw-no-such-curl.so.4"});
  HttpInit();
  std::string first, second;
  bool through = false;
  {
    TTestHttpServer server;
    server.Http.Get(
        "/v", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK", "text/plain"); });
    server.Start();
    const std::atomic<bool> noStop{false};
    for (std::string* error : {&first, &second}) {
      std::string body = "left from before";
      through |= HttpGet(server.Url() + "/v", body, noStop, *error) || !body.empty();
    }
  }
  std::fprintf(stderr, "child: %s\n", first.c_str());
  std::exit(!through && first == second ? 0 : 1);
}

TEST(CurlApiDeathTest, WithoutLibcurlRequestsFailWithTheReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      RequestWithoutCurl(), ::testing::ExitedWithCode(0),
      "child: no HTTP client \\(libcurl could not be loaded: cannot load libtw-no-such-curl\\.so\\.4");
}

}  // namespace
