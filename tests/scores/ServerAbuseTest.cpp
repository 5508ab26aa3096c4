// tumblewick-scores answering requests sent straight to it: the exchange, the one-time tokens, the
// limits, hostile and malformed requests, the page and the JSON; each on SQLite and on PostgreSQL.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "Backends.h"
#include "Postgres.h"
#include "ScorePage.h"
#include "ScoreServer.h"
#include "protocol/MikText.h"
#include "protocol/ScoreProtocol.h"

namespace {

// Runs the server on a thread of the test's own process, so a test can read Store directly and
// move the server's time by changing Clock. Requests still go over a real loopback connection.
class ScoreServerTest : public ::testing::TestWithParam<TBackend> {
 protected:
  std::filesystem::path Dir;
  std::string PostgresUrl;
  std::unique_ptr<TScoreStore> Store;
  std::unique_ptr<TScoreServer> Server;
  std::thread Thread;
  int Port = -1;
  // Seconds since 1970, standing still unless a test moves it. This value falls on 2027-01-15 in
  // UTC, the date the JSON test expects.
  int64_t Clock = 1'800'000'000;
  TServerOptions Options;

  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("tw-scores-" + TestName());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Options.LogRequests = false;
    Options.Clock = [this] { return Clock; };
    if (GetParam() == TBackend::Postgres) {
      std::string why;
      PostgresUrl = FreshPostgresDatabase(TestName(), why);
      // The skip leaves out the test body, but TearDown still runs; Server is then null, which is
      // why TearDown checks it.
      if (PostgresUrl.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
    }
  }

  // The database's address for OpenStore.
  std::string Db() const {
    return GetParam() == TBackend::Postgres ? PostgresUrl : (Dir / "scores.sqlite").string();
  }

  // Called by the tests rather than by SetUp, so that they can change Options first. Port 0 lets
  // the system pick a free port, and binding before the thread starts means Port is known when the
  // first request is made.
  void StartServer() {
    Store = OpenStore(Db());
    Server = std::make_unique<TScoreServer>(*Store, Options);
    Port = Server->Bind("127.0.0.1", 0);
    ASSERT_GT(Port, 0);
    Thread = std::thread([this] { Server->Listen(); });
  }

  // Stop comes before join, which waits for Listen to return. The server goes before the store
  // because it was built on a reference to it.
  void TearDown() override {
    if (Server) {
      Server->Stop();
      Thread.join();
    }
    Server.reset();
    Store.reset();
    std::filesystem::remove_all(Dir);
  }

  // A new client for each call, so no connection is carried over between requests. The result is
  // false when no reply arrived, and callers test it before reading the status.
  httplib::Result Get(const std::string& target) {
    httplib::Client client("127.0.0.1", Port);
    client.set_read_timeout(10, 0);
    return client.Get(target.c_str());
  }

  // Costs one version request, which counts towards the limit per minute. Without a reply the test
  // is marked failed and the token is empty.
  std::string IssueToken() {
    auto reply = Get("/cgi/version.pl?version&prg=Tumblewick");
    EXPECT_TRUE(reply);
    if (!reply) return {};
    EXPECT_EQ(reply->status, 200);
    return EchoedField(reply->body);
  }

  // The score is narrowed to 32 bits here, so -5 passes through unchanged but 2^40 would not.
  static std::string SubmitTarget(const std::string& name, int64_t score, const std::string& token,
                                  const std::string& country) {
    return std::string(kSubmitQuery) +
           ToSymbols(ToBits(SubmissionMessage(name, static_cast<int32_t>(score), token, country)));
  }

  // Makes two requests, one for a token and one to submit, and so uses up both limits by one. -1
  // means no reply.
  int Submit(const std::string& name, int32_t score, const std::string& country = "") {
    auto reply = Get(SubmitTarget(name, score, IssueToken(), country));
    return reply ? reply->status : -1;
  }

  size_t Rows() { return Store->Best("", 1000).size(); }
};

TEST_P(ScoreServerTest, VersionReplyCarriesAFreshTokenInTheFifthField) {
  StartServer();
  auto reply = Get("/cgi/version.pl?version&prg=Tumblewick");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body.substr(0, 3), "OK|");
  std::string token = EchoedField(reply->body);
  EXPECT_EQ(token.size(), 22u);
  EXPECT_NE(token, IssueToken());
  EXPECT_EQ(Get("/cgi/version.pl?version&prg=Other")->status, 400);
}

TEST_P(ScoreServerTest, SubmissionStoresOneRowOnceWithUtf8Names) {
  StartServer();
  std::string token = IssueToken();
  std::string target = SubmitTarget(MikText("Ваня"), 4321, token, MikText("Россия"));
  EXPECT_EQ(Get(target)->status, 200);
  // The target is the same to the byte, so only the spent token can explain the different answer.
  EXPECT_EQ(Get(target)->status, 403) << "a replayed token";
  EXPECT_EQ(Get(SubmitTarget("x", 1, "NeverIssued", ""))->status, 403);
  std::vector<TScoreRow> rows = Store->Best("", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "Ваня");
  EXPECT_EQ(rows[0].NameMik, MikText("Ваня"));
  EXPECT_EQ(rows[0].Country, "Россия");
  EXPECT_EQ(rows[0].Score, 4321);
  EXPECT_EQ(rows[0].Time, Clock);
}

TEST_P(ScoreServerTest, TokensExpireAfterTenMinutes) {
  StartServer();
  std::string early = IssueToken(), late = IssueToken();
  // Both tokens were issued at the same Clock value. At 599 seconds the first is still accepted;
  // one second later, at exactly 600, the second is refused.
  Clock += 599;
  EXPECT_EQ(Get(SubmitTarget("a", 1, early, ""))->status, 200);
  Clock += 1;
  EXPECT_EQ(Get(SubmitTarget("b", 2, late, ""))->status, 403);
  EXPECT_EQ(Rows(), 1u);
}

TEST_P(ScoreServerTest, MalformedSubmissionsStoreNothing) {
  StartServer();
  // One token serves the cases below. They must fail without spending it, because the last request
  // of the test redeems it.
  std::string token = IssueToken();
  std::string good = ToSymbols(ToBits(SubmissionMessage("ok", 5, token, "")));
  std::string outside = good;
  // Replacing one symbol keeps the length right, so the refusal can only come from the alphabet
  // check.
  outside[5] = '*';
  // 102400 valid symbols, a multiple of 8, so size is the only thing wrong with it.
  std::string big(100 * 1024, kScoreAlphabet[0]);
  const std::string prefix = "/cgi/version.pl?hs&prg=Tumblewick&inf=";
  // 2^40 cannot come from SubmissionMessage; spelled out instead.
  std::string huge =
      "type=0|name=|score=1099511627776|key=" + std::string(1, kScoreKeyLetter) + "|p=" + token + "|add=|z=";
  while (huge.size() % 5) huge += '0';
  struct {
    const char* What;
    std::string Target;
    int Status;
  } cases[] = {
      {"symbols outside the alphabet", prefix + outside, 400},
      {"lower-case symbols", prefix + std::string(good.size(), 'a'), 400},
      {"length not a multiple of 8", prefix + good.substr(0, good.size() - 1), 400},
      {"100 KB query", prefix + big, 414},
      {"no inf", "/cgi/version.pl?hs&prg=Tumblewick", 400},
      {"two different inf",
       prefix + good + "&inf=" + ToSymbols(ToBits(SubmissionMessage("ok", 6, token, ""))), 400},
      {"missing fields", prefix + ToSymbols(ToBits("type=0|name=|score=5|z=00")), 400},
      {"score 2^40", prefix + ToSymbols(ToBits(huge)), 400},
      {"score -5", SubmitTarget("a", -5, token, ""), 400},
      {"name of 11 bytes", SubmitTarget(std::string(11, 'a'), 5, token, ""), 400},
      {"no program", "/cgi/version.pl?hs&inf=" + good, 400},
      {"nothing asked", "/cgi/version.pl?prg=Tumblewick", 400},
  };
  for (const auto& c : cases) {
    auto reply = Get(c.Target);
    ASSERT_TRUE(reply) << c.What;
    EXPECT_EQ(reply->status, c.Status) << c.What;
    // A short fixed text, never the request echoed (a request line over the connection's memory gets
    // libmicrohttpd's own 414 page, 143 bytes).
    EXPECT_LT(reply->body.size(), 200u) << c.What;
  }
  EXPECT_EQ(Rows(), 0u);
  // The token survived the refusals: nothing was redeemed.
  EXPECT_EQ(Get(prefix + good)->status, 200);
}

TEST_P(ScoreServerTest, HostileNamesAreStoredAsTextAndEscapedOnThePage) {
  StartServer();
  // Each name fits the limit of 10 bytes and is accepted as it is; escaping is expected in the
  // output, not at submission. Four stored rows show that the SQL-like name was kept as data.
  const std::string names[] = {"<b>\"x'&", "');DROP--", "<script>", "a\\\"b"};
  for (const std::string& name : names) EXPECT_EQ(Submit(name, 100, "<i>"), 200) << name;
  EXPECT_EQ(Rows(), 4u);
  auto page = Get("/cgi/version.pl?prg=Tumblewick&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Type").find("utf-8"), std::string::npos);
  EXPECT_EQ(page->body.find("<script>"), std::string::npos);
  EXPECT_EQ(page->body.find("<b>"), std::string::npos);
  EXPECT_EQ(page->body.find("<i>"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;b&gt;&quot;x&#39;&amp;"), std::string::npos);
  EXPECT_NE(page->body.find("&#39;);DROP--"), std::string::npos);
  auto json = Get("/api/scores");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->body.find('<'), std::string::npos);
  // The stored name is a, backslash, quote, b. JSON puts a backslash before each of the middle
  // two, giving a\\\"b.
  EXPECT_NE(json->body.find("\"name\":\"a\\\\\\\"b\""), std::string::npos) << json->body;
}

TEST_P(ScoreServerTest, PageAndJsonListTheBestHundredFilteredByCountry) {
  // 105 submissions need 105 tokens while Clock stands still, more than the 10 submissions and 60
  // version requests a minute allowed by default.
  Options.SubmissionsPerMinute = 1000;
  Options.VersionsPerMinute = 1000;
  StartServer();
  // Even numbers are from Chile and odd ones from Россия, with scores 1000 to 1104. So p104 leads
  // the full list, p103 leads Россия, and the five lowest, p0 to p4, fall outside the hundred.
  for (int i = 0; i < 105; ++i)
    ASSERT_EQ(Submit("p" + std::to_string(i), 1000 + i, MikText(i % 2 ? "Россия" : "Chile")), 200);
  auto json = Get("/api/scores");
  ASSERT_TRUE(json);
  EXPECT_EQ(
      json->body.rfind(
          "[{\"rank\":1,\"name\":\"p104\",\"country\":\"Chile\",\"score\":1104,\"date\":\"2027-01-15\"}", 0),
      0u)
      << json->body.substr(0, 120);
  EXPECT_NE(json->body.find("\"rank\":100,"), std::string::npos);
  EXPECT_EQ(json->body.find("\"rank\":101,"), std::string::npos);
  auto russia = Get("/api/scores?country=%D0%A0%D0%BE%D1%81%D1%81%D0%B8%D1%8F");
  EXPECT_EQ(russia->body.find("Chile"), std::string::npos);
  EXPECT_NE(russia->body.find("\"name\":\"p103\""), std::string::npos);
  auto page = Get("/cgi/version.pl?prg=Tumblewick&show&type=0&country=Chile");
  EXPECT_NE(page->body.find("<option value=\"Chile\" selected>"), std::string::npos);
  EXPECT_EQ(page->body.find("p103"), std::string::npos);
  EXPECT_NE(page->body.find("p104"), std::string::npos);
  EXPECT_NE(page->body.find("name=\"viewport\""), std::string::npos);
}

// Clock does not move until the end, so the requests fall within one minute. The eleventh
// submission is refused, yet its token request was granted and counts: 11 so far, 49 more reach
// 60, and the next one gets 429.
TEST_P(ScoreServerTest, RateLimitsPerAddressAndMinute) {
  StartServer();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Submit("a", i), 200) << i;
  EXPECT_EQ(Submit("a", 11), 429);
  EXPECT_EQ(Rows(), 10u);
  int versions = 11;  // so far, one per submission
  while (versions < 60) {
    EXPECT_EQ(Get("/cgi/version.pl?version&prg=Tumblewick")->status, 200);
    ++versions;
  }
  EXPECT_EQ(Get("/cgi/version.pl?version&prg=Tumblewick")->status, 429);
  // Submit needs a token as well, so its success shows that both limits have opened again.
  Clock += 60;
  EXPECT_EQ(Submit("b", 12), 200);
}

TEST_P(ScoreServerTest, ThousandConcurrentConnections) {
  // All from 127.0.0.1: the per-address limit is lifted for this run (AttackTest spreads its clients).
  Options.ConnectionsPerAddress = 0;
  StartServer();
  std::vector<int> sockets;
  const std::string request =
      "GET /cgi/version.pl?version&prg=Tumblewick HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  for (int i = 0; i < 1000; ++i) {
    // Non-blocking, so connect returns at once and the loop can open a thousand connections
    // without waiting for any of them.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(s, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    sockets.push_back(s);
  }
  // MSG_NOSIGNAL turns a connection already closed by the server into an error result instead of a
  // SIGPIPE that would end the test program. The result is ignored, since some sends may fail.
  for (int s : sockets) (void)!send(s, request.data(), request.size(), MSG_NOSIGNAL);
  // Half the clients go away without reading their reply.
  for (size_t i = 0; i < sockets.size(); i += 2) close(sockets[i]);
  // Asked while the other half of the sockets are still open, then again after they are closed:
  // the server must answer both times.
  auto reply = Get("/api/scores");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  for (size_t i = 1; i < sockets.size(); i += 2) close(sockets[i]);
  EXPECT_EQ(Get("/api/scores")->status, 200);
  EXPECT_EQ(Rows(), 0u);
}

TEST_P(ScoreServerTest, PageAndJsonAreMadeAgainAfterTwoSeconds) {
  int64_t now = 5000;
  // The cache has its own clock, in milliseconds, so pages can age while Clock and the rate limits
  // stand still.
  Options.CacheClock = [&now] { return now; };
  StartServer();
  ASSERT_EQ(Submit("first", 10), 200);
  const std::string pages[] = {"/api/scores", "/cgi/version.pl?prg=Tumblewick&show&type=0"};
  // These requests also fill the cache. At 1999 ms the same copies must come back without the
  // second name; at 2000 ms they must be made again.
  for (const std::string& page : pages) EXPECT_NE(Get(page)->body.find("first"), std::string::npos) << page;
  ASSERT_EQ(Submit("second", 20), 200);
  now += 1999;
  for (const std::string& page : pages) EXPECT_EQ(Get(page)->body.find("second"), std::string::npos) << page;
  // Another country is another page, made now.
  EXPECT_EQ(Get("/api/scores?country=x")->body, "[]");
  now += 1;
  for (const std::string& page : pages) EXPECT_NE(Get(page)->body.find("second"), std::string::npos) << page;
}

// Country names no stored row can have: bytes that are not UTF-8, a NUL, a very long one.
TEST_P(ScoreServerTest, CountriesThatCannotBeStoredListNothing) {
  StartServer();
  ASSERT_EQ(Submit("a", 10, "Chile"), 200);
  // %FF never occurs in UTF-8, %C0%80 is an overlong NUL and %ED%A0%80 a surrogate. "Chile%00"
  // would match the stored row if the text were cut at the NUL.
  const std::string countries[] = {"%FF%FE", "Chile%00", "%C0%80", "%ED%A0%80", std::string(4000, 'x')};
  for (const std::string& country : countries) {
    auto json = Get("/api/scores?country=" + country);
    ASSERT_TRUE(json);
    // An empty list rather than an error, on both backends, although PostgreSQL itself rejects
    // such bytes in text.
    EXPECT_EQ(json->status, 200) << country;
    EXPECT_EQ(json->body, "[]") << country;
    auto page = Get("/cgi/version.pl?prg=Tumblewick&show&type=0&country=" + country);
    EXPECT_EQ(page->status, 200) << country;
    EXPECT_EQ(page->body.find("<td>a</td>"), std::string::npos) << country;
  }
}

// Runs each TEST_P above once per backend; the PostgreSQL runs are skipped where no server is
// installed.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerTest, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         BackendName);

TEST(ScorePage, Escaping) {
  EXPECT_EQ(HtmlEscape("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
  EXPECT_EQ(JsonString("a\"b\\c\n</script>"), "\"a\\\"b\\\\c\\u000a\\u003c/script\\u003e\"");
  EXPECT_EQ(DateText(0), "1970-01-01");
}

}  // namespace
