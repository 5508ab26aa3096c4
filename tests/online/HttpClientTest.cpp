// The score exchange's HTTP client against servers that answer, fail, flood, stall or redirect, and
// the server address setting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestServers.h"
#include "core/Links.h"
#include "core/ScoreServer.h"
#include "core/SimOptions.h"
#include "engine/Paths.h"
#include "online/HttpGet.h"
#include "protocol/ScoreProtocol.h"

namespace {

// Sends HttpGet to servers that the tests start themselves, and checks which source
// ScoreServerAddress takes the server from. The request tests share this stop flag, which stays
// false so that a request ends by its own result; the stop test brings its own flag. The setting
// tests work on state of the whole process, namely the game folder, an environment variable and
// SimScoreServer, so their fixture resets the variable and the override before and after each
// test.
std::atomic<bool> NoStop{false};

// Body and Error are reused by the requests within one test, while googletest builds a new
// fixture, with both empty, for the next.
struct THttpGetTest : ::testing::Test {
  void SetUp() override { HttpInit(); }
  std::string Body, Error;
};

TEST_F(THttpGetTest, ReplyBodyAndUserAgent) {
  TTestHttpServer server;
  std::string agent;
  server.Http.Get("/v", [&](const httplib::Request& req, httplib::Response& res) {
    // The handler stores the header before the reply goes out, so agent is filled once HttpGet has
    // returned.
    agent = req.get_header_value("User-Agent");
    res.set_content("OK|a|b|c|d|", "text/plain");
  });
  server.Start();
  ASSERT_TRUE(HttpGet(server.Url() + "/v", Body, NoStop, Error)) << Error;
  EXPECT_EQ(Body, "OK|a|b|c|d|");
  EXPECT_EQ(agent, "Tumblewick/" + std::string(kGameVersion));
}

TEST_F(THttpGetTest, FailuresOfTheRequest) {
  TTestHttpServer server;
  // The body begins with "OK", yet status 500 alone must make the request fail.
  server.Http.Get("/error", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("OK but broken", "text/plain");
  });
  server.Http.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(10 * 1024 * 1024, 'O'), "text/plain");
  });
  // Unlike "/huge", a chunked reply announces no length, so its size shows only as the data
  // arrives. The blocks of 16 KB go on until more than 10 MB have been sent.
  server.Http.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      std::string block(16 * 1024, 'K');
      sink.write(block.data(), block.size());
      if (offset > 10 * 1024 * 1024) sink.done();
      return true;
    });
  });
  // A redirect must not lead from HTTP to another scheme; "/here" below shows that one within the
  // server is followed.
  server.Http.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/x");
  });
  server.Http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.Http.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/v"); });
  server.Http.Get(
      "/v", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK", "text/plain"); });
  server.Start();

  // "/missing" has no handler, so the server answers it with 404.
  const std::string cases[] = {"/error", "/huge", "/chunked", "/to-ftp", "/to-file", "/missing"};
  for (const std::string& path : cases) {
    EXPECT_FALSE(HttpGet(server.Url() + path, Body, NoStop, Error)) << path;
    // Whatever the server sends, a failed request may leave at most 64 KB in Body.
    EXPECT_LE(Body.size(), 64u * 1024) << path;
  }
  EXPECT_TRUE(HttpGet(server.Url() + "/here", Body, NoStop, Error)) << Error;
  EXPECT_EQ(Body, "OK");
  for (const char* address : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1:80", ""})
    EXPECT_FALSE(HttpGet(address, Body, NoStop, Error)) << address;
}

TEST_F(THttpGetTest, GarbageAndRefusedConnections) {
  TRawServer garbage(TRawServer::Garbage);
  EXPECT_FALSE(HttpGet(garbage.Url() + "/v", Body, NoStop, Error));
  // A server is started only to learn a port number. Once it is gone nothing should listen there,
  // and the connection is refused.
  int freePort = 0;
  {
    TTestHttpServer gone;
    gone.Start();
    freePort = gone.Port();
  }
  EXPECT_FALSE(HttpGet("http://127.0.0.1:" + std::to_string(freePort) + "/v", Body, NoStop, Error));
}

TEST_F(THttpGetTest, HangingServerEndsByTimeoutOrByStop) {
  TRawServer hang(TRawServer::Hang);
  THttpLimits shortLimits;
  shortLimits.TotalTimeoutMs = 300;
  EXPECT_FALSE(HttpGet(hang.Url() + "/v", Body, NoStop, Error, shortLimits));
  // Leaving out the first letter matches both "Timeout" and "timeout".
  EXPECT_NE(Error.find("imeout"), std::string::npos) << Error;

  std::atomic<bool> stop{false};
  // The request above was the first connection, so a count of 2 means that the one below has
  // reached the server, and the stop arrives while it waits for a reply. After five seconds the
  // flag is set regardless, so join cannot wait forever.
  std::thread stopper([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hang.Accepted() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    stop = true;
  });
  EXPECT_FALSE(HttpGet(hang.Url() + "/v", Body, stop, Error));
  stopper.join();
  // The exact text tells a stop from a timeout, which would also end this request.
  EXPECT_EQ(Error, "stopped");
}

struct TServerSettingTest : ::testing::Test {
  std::filesystem::path Dir;
  void SetUp() override {
    // A folder of each test and process: ctest runs this suite's cases side by side, and other
    // builds on the machine run them too.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = std::filesystem::temp_directory_path() /
          (std::string("tw-online-setting-") + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir / "data");
    SetGameFolder(Dir.string());
    // Both outrank the file, so a value inherited from the shell or left by another test would
    // decide the result.
    unsetenv("TUMBLEWICK_SCORE_SERVER");
    SimScoreServer.clear();
  }
  void TearDown() override {
    unsetenv("TUMBLEWICK_SCORE_SERVER");
    SimScoreServer.clear();
    std::filesystem::remove_all(Dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // address is asked for. Each call replaces the previous content.
  void WriteServerFile(const std::string& text) { std::ofstream(Dir / "data" / "server.txt") << text; }
};

TEST_F(TServerSettingTest, OverrideThenEnvironmentThenFileThenDefault) {
  EXPECT_EQ(ScoreServerAddress(), "http://127.0.0.1:8075");
  // Only the first line counts, and its carriage return and closing slash are dropped, leaving an
  // address that ends in "/tw".
  WriteServerFile("https://scores.example.org/tw/\r\nsecond line\n");
  EXPECT_EQ(ScoreServerAddress(), "https://scores.example.org/tw");
  // Each stronger source is added while the weaker ones stay in place, which proves the order. It
  // also shows that the address is worked out anew at each call.
  setenv("TUMBLEWICK_SCORE_SERVER", "http://10.0.0.5:9000", 1);
  EXPECT_EQ(ScoreServerAddress(), "http://10.0.0.5:9000");
  SimScoreServer = "http://127.0.0.1:1234/";
  EXPECT_EQ(ScoreServerAddress(), "http://127.0.0.1:1234");
  // The scores-page link goes to the same server.
  EXPECT_EQ(OnlineScoresAddress(), "http://127.0.0.1:1234/cgi/version.pl?prg=Tumblewick&show&type=0");
}

// A file saved as UTF-8 by a Windows editor starts with a byte-order mark: the address after it is
// read; a mark anywhere else leaves the line unusable.
TEST_F(TServerSettingTest, AByteOrderMarkBeforeTheAddressIsSkipped) {
  const struct {
    const char* file;
    const char* address;
  } cases[] = {
      {"\xEF\xBB\xBFhttps://scores.example.org\r\n", "https://scores.example.org"},
      {"\xEF\xBB\xBFhttp://10.0.0.7:8075/", "http://10.0.0.7:8075"},
      {"\xEF\xBB\xBF", "http://127.0.0.1:8075"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFhttp://twice.example", "http://127.0.0.1:8075"},
      {"http://x.example\xEF\xBB\xBF", "http://127.0.0.1:8075"},
  };
  // A mark with nothing after it counts as no address and gives the default. Of two marks only the
  // first is skipped, and the second spoils the address.
  for (const auto& c : cases) {
    WriteServerFile(c.file);
    EXPECT_EQ(ScoreServerAddress(), c.address) << c.file;
  }
}

TEST_F(TServerSettingTest, UnusableSettingsArePassedOver) {
  // A good address in the file shows that a bad variable passes the choice to the next source and
  // not straight to the default.
  WriteServerFile("http://file.example\n");
  // Covered are foreign schemes, a missing host, a space, a query, a fragment, text shaped like a
  // command-line option, and a variable that is set but empty.
  const char* bad[] = {"ftp://x",      "javascript:alert(1)", "http://",
                       "http:///path", "http://a b",          "http://x/?q",
                       "http://x/#f",  "-o /tmp/x",           ""};
  for (const char* value : bad) {
    setenv("TUMBLEWICK_SCORE_SERVER", value, 1);
    EXPECT_EQ(ScoreServerAddress(), "http://file.example") << value;
  }
  // The variable still holds the empty last value, so with the file unusable too only the default
  // remains.
  WriteServerFile("file:///etc/passwd\n");
  EXPECT_EQ(ScoreServerAddress(), "http://127.0.0.1:8075");
  // One line of 5000 letters, with no scheme and no line end, must also fall through to the
  // default.
  WriteServerFile(std::string(5000, 'h'));
  EXPECT_EQ(ScoreServerAddress(), "http://127.0.0.1:8075");
}

}  // namespace
