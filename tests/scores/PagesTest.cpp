// tumblewick-scores' pages for players: the home page (texts, links, the screenshots present), the
// Atom feed of new high scores (on SQLite and PostgreSQL, read by a real XML parser) and the pages
// folder's files under /static/, which must never reach outside the folder.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "Backends.h"
#include "Postgres.h"
#include "ScoreServer.h"
#include "ServerProcess.h"
#include "SitePages.h"
#include "protocol/MikText.h"
#include "protocol/ScoreProtocol.h"

namespace {

const std::string kTable = "/cgi/version.pl?prg=Tumblewick&amp;show&amp;type=0";

// A reply read off the socket as sent: status, headers (names in lower case) and body.
struct TRawReply {
  int Status = 0;
  std::map<std::string, std::string> Headers;
  std::string Body;
};

class PagesTest : public ::testing::TestWithParam<TBackend> {
 protected:
  std::filesystem::path Dir, Pages;
  std::string PostgresUrl;
  std::unique_ptr<TScoreStore> Store;
  std::unique_ptr<TScoreServer> Server;
  std::thread Thread;
  int Port = -1;
  int64_t Clock = 1'800'000'000;
  int64_t CacheNow = 0;  // milliseconds, for the page cache
  TServerOptions Options;

  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("tw-pages-" + TestName());
    Pages = Dir / "pages";
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Pages);
    Options.LogRequests = false;
    Options.Clock = [this] { return Clock; };
    Options.CacheClock = [this] { return CacheNow; };
    Options.PagesFolder = Pages.string();
    if (GetParam() == TBackend::Postgres) {
      std::string why;
      PostgresUrl = FreshPostgresDatabase(TestName(), why);
      if (PostgresUrl.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
    }
  }

  void TearDown() override {
    if (Server) {
      Server->Stop();
      Thread.join();
    }
    Server.reset();
    Store.reset();
    std::filesystem::remove_all(Dir);
  }

  void StartServer() {
    Store = OpenStore(GetParam() == TBackend::Postgres ? PostgresUrl : (Dir / "scores.sqlite").string());
    Server = std::make_unique<TScoreServer>(*Store, Options);
    Port = Server->Bind("127.0.0.1", 0);
    ASSERT_GT(Port, 0);
    Thread = std::thread([this] { Server->Listen(); });
  }

  void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  httplib::Result Get(const std::string& target) {
    httplib::Client client("127.0.0.1", Port);
    client.set_read_timeout(10, 0);
    return client.Get(target.c_str());
  }

  // `request` sent as it stands (no client library to tidy its target), the reply read to its end.
  TRawReply Raw(const std::string& request) {
    TRawReply reply;
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(s);
      return reply;
    }
    (void)!send(s, request.data(), request.size(), MSG_NOSIGNAL);
    std::string text;
    char buffer[65536];
    for (ssize_t got; (got = recv(s, buffer, sizeof buffer, 0)) > 0;)
      text.append(buffer, static_cast<size_t>(got));
    close(s);
    const size_t end = text.find("\r\n\r\n");
    if (text.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
    reply.Status = std::stoi(text.substr(9, 3));
    for (size_t at = text.find("\r\n") + 2; at < end;) {
      const size_t next = text.find("\r\n", at);
      const std::string line = text.substr(at, next - at);
      const size_t colon = line.find(':');
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      reply.Headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
      at = next + 2;
    }
    reply.Body = text.substr(end + 4);
    return reply;
  }

  TRawReply RawGet(const std::string& target, const std::string& method = "GET") {
    return Raw(method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }

  int Submit(const std::string& name, int32_t score, const std::string& country = "") {
    auto version = Get(std::string(kVersionQuery));
    if (!version) return -1;
    const std::string target =
        std::string(kSubmitQuery) +
        ToSymbols(ToBits(SubmissionMessage(name, score, EchoedField(version->body), country)));
    auto reply = Get(target);
    return reply ? reply->status : -1;
  }
};

// The elements named `name` in `xml`, with their content, in order (no nesting of the same name).
std::vector<std::string> Elements(const std::string& xml, const std::string& name) {
  std::vector<std::string> found;
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    const size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    found.push_back(xml.substr(at + open.size(), end - at - open.size()));
    at = end + close.size();
  }
  return found;
}

// The first element `name` inside `xml`; "" when there is none.
std::string First(const std::string& xml, const std::string& name) {
  const auto all = Elements(xml, name);
  return all.empty() ? std::string() : all.front();
}

// What xmllint (libxml2) says of `xml`: "" when it is well-formed, else its complaint.
std::string XmlParserComplaint(const std::string& xml) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tw-feed-" + TestName() + ".xml");
  std::ofstream(file, std::ios::binary) << xml;
  const std::string command = "xmllint --noout --nonet '" + file.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "xmllint could not be started";
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  std::filesystem::remove(file);
  if (status != 0 && output.empty()) output = "xmllint failed (is libxml2-utils installed?)";
  return status == 0 ? "" : output;
}

// Atom's rules for a feed and its entries (RFC 4287 4.1.1, 4.1.2), as far as this feed uses them.
void ExpectAtom(const std::string& feed) {
  EXPECT_EQ(XmlParserComplaint(feed), "");
  EXPECT_EQ(feed.rfind(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"", 0),
            0u);
  const std::string head = feed.substr(0, feed.find("<entry>"));
  EXPECT_EQ(Elements(head, "id").size(), 1u);
  EXPECT_EQ(Elements(head, "title").size(), 1u);
  EXPECT_EQ(Elements(head, "updated").size(), 1u);
  EXPECT_EQ(Elements(head, "author").size(), 1u);
  EXPECT_NE(head.find("<link rel=\"self\" type=\"application/atom+xml\" href=\"/feed.atom\"/>"),
            std::string::npos);
  const std::regex time("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ");
  EXPECT_TRUE(std::regex_match(First(head, "updated"), time)) << First(head, "updated");
  std::set<std::string> ids;
  for (const std::string& entry : Elements(feed, "entry")) {
    EXPECT_EQ(Elements(entry, "id").size(), 1u) << entry;
    EXPECT_EQ(Elements(entry, "title").size(), 1u) << entry;
    EXPECT_EQ(Elements(entry, "updated").size(), 1u) << entry;
    EXPECT_TRUE(std::regex_match(First(entry, "updated"), time)) << entry;
    EXPECT_TRUE(ids.insert(First(entry, "id")).second) << "the id twice: " << entry;
    EXPECT_EQ(First(entry, "id").rfind("tag:", 0), 0u) << entry;
  }
}

TEST_P(PagesTest, AnEmptyTableIsAValidFeedWithoutEntries) {
  StartServer();
  auto feed = Get(std::string(kFeedPath));
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->status, 200);
  EXPECT_EQ(feed->get_header_value("Content-Type"), "application/atom+xml; charset=utf-8");
  EXPECT_EQ(feed->get_header_value("Cache-Control"), "public, max-age=2");
  ExpectAtom(feed->body);
  EXPECT_TRUE(Elements(feed->body, "entry").empty());
  EXPECT_EQ(First(feed->body, "updated"), "2027-01-15T08:00:00Z");
}

// Names reach the feed as the table page shows them: MIK bytes from the game, UTF-8 in the store,
// every special character escaped. The newest 30 rows, newest first.
TEST_P(PagesTest, TheFeedHoldsTheNewestRowsEscaped) {
  Options.SubmissionsPerMinute = 1000;
  Options.VersionsPerMinute = 1000;
  StartServer();
  ASSERT_EQ(Submit(MikText("Ваня"), 4321, MikText("Россия")), 200);
  Clock += 60;
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Submit("p" + std::to_string(i), 100 + i), 200);
  Clock += 60;
  // Longer than the game sends, so stored as an older server might have kept it.
  TScoreRow hostile;
  hostile.Name = hostile.NameMik = "<script>&\"'";
  hostile.Country = hostile.CountryMik = "<i>";
  hostile.Score = 7;
  hostile.Time = Clock;
  Store->AddToken("hostile", Clock, Clock + 600);
  ASSERT_TRUE(Store->RedeemAndStore("hostile", hostile));
  auto reply = Get(std::string(kFeedPath));
  ASSERT_TRUE(reply);
  const std::string& feed = reply->body;
  ExpectAtom(feed);
  const auto entries = Elements(feed, "entry");
  ASSERT_EQ(entries.size(), 30u);
  EXPECT_EQ(First(feed, "updated"), "2027-01-15T08:02:00Z");
  EXPECT_EQ(First(entries[0], "title"), "&lt;script&gt;&amp;&quot;&#39;: 7 points");
  EXPECT_EQ(First(entries[0], "name"), "&lt;script&gt;&amp;&quot;&#39;");
  EXPECT_EQ(First(entries[0], "summary"),
            "&lt;script&gt;&amp;&quot;&#39; (&lt;i&gt;) scored 7 points on 2027-01-15.");
  EXPECT_EQ(feed.find("<script>"), std::string::npos);
  EXPECT_EQ(feed.find("<i>"), std::string::npos);
  // Equal times: the later row first.
  EXPECT_EQ(First(entries[1], "title"), "p29: 129 points");
  EXPECT_EQ(First(entries[29], "title"), "p1: 101 points");
  EXPECT_EQ(feed.find("Ваня"), std::string::npos) << "the oldest row is past the newest 30";

  Clock += 60;
  ASSERT_EQ(Submit(MikText("Жора"), 55, MikText("Россия")), 200);
  CacheNow += 1999;
  EXPECT_EQ(Get(std::string(kFeedPath))->body, feed) << "made again within the page cache's 2 s";
  CacheNow += 1;
  const std::string later = Get(std::string(kFeedPath))->body;
  ExpectAtom(later);
  const std::string newest = Elements(later, "entry").at(0);
  EXPECT_EQ(First(newest, "title"), "Жора: 55 points");
  EXPECT_EQ(First(newest, "author"), "<name>Жора</name>");
  EXPECT_EQ(First(newest, "summary"), "Жора (Россия) scored 55 points on 2027-01-15.");
  EXPECT_EQ(First(newest, "updated"), "2027-01-15T08:03:00Z");
}

INSTANTIATE_TEST_SUITE_P(Backends, PagesTest, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         BackendName);

// The pages that need no store run on SQLite only.
class HomePageTest : public PagesTest {};

TEST_P(HomePageTest, SaysWhatTheGameIsAndLinksTheTableTheFeedAndThePresentScreenshots) {
  Write(Pages / "menu.png", "menu picture");
  Write(Pages / "action.png", "action picture");  // play.png is missing
  Write(Pages / "tumblewick_1.0.0_amd64.deb", "package");
  Write(Pages / "other_1.0_amd64.deb", "not ours");
  StartServer();
  auto home = Get(std::string(kHomePagePath));
  ASSERT_TRUE(home);
  EXPECT_EQ(home->status, 200);
  EXPECT_EQ(home->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(home->get_header_value("Cache-Control"), "public, max-age=2");
  const std::string& page = home->body;
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_NE(page.find("<h1>Tumblewick</h1>"), std::string::npos);
  EXPECT_NE(page.find("Tumblewick is a 2D arcade platform game."), std::string::npos);
  EXPECT_NE(page.find("<a href=\"" + kTable + "\">High-score table</a>"), std::string::npos);
  EXPECT_NE(page.find("href=\"/feed.atom\" type=\"application/atom+xml\">"), std::string::npos);
  EXPECT_NE(page.find("<link rel=\"alternate\" type=\"application/atom+xml\""), std::string::npos);
  EXPECT_NE(page.find("<a href=\"/static/menu.png\"><img src=\"/static/menu.png\""), std::string::npos);
  EXPECT_NE(page.find("<img src=\"/static/action.png\""), std::string::npos);
  EXPECT_EQ(page.find("/static/play.png"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"/static/tumblewick_1.0.0_amd64.deb\">tumblewick_1.0.0_amd64.deb</a>"),
            std::string::npos);
  EXPECT_EQ(page.find("other_1.0"), std::string::npos);
  EXPECT_NE(page.find("<pre><code>bash scripts/package.sh</code></pre>"), std::string::npos);
  EXPECT_NE(page.find("<pre><code>bash scripts/run.sh</code></pre>"), std::string::npos);
  // Nothing from elsewhere: no script, and every link and picture on this server.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_FALSE(std::regex_search(page, std::regex("(src|href)=\"[a-z]+:"))) << page;

  // The table links back, and names the feed.
  auto table = Get(std::string(kScoresPageQuery));
  ASSERT_TRUE(table);
  EXPECT_NE(table->body.find("<a class=\"home\" href=\"/\">"), std::string::npos);
  EXPECT_NE(table->body.find("<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/feed.atom\">"),
            std::string::npos);
}

TEST_P(HomePageTest, WithoutAPagesFolderTheHomePageHasNoScreenshots) {
  Options.PagesFolder = (Dir / "gone").string();
  StartServer();
  auto home = Get("/");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->status, 200);
  EXPECT_EQ(home->body.find("<img"), std::string::npos);
  EXPECT_EQ(home->body.find("Screenshots"), std::string::npos);
  EXPECT_NE(home->body.find("Get the game"), std::string::npos);
  EXPECT_EQ(RawGet("/static/menu.png").Status, 404);
}

TEST_P(HomePageTest, StaticFilesComeOnlyFromThePagesFolder) {
  const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(70000, 'p');
  Write(Pages / "menu.png", picture);
  Write(Pages / "sub" / "deep.png", "deep");
  Write(Pages / ".hidden.png", "hidden");
  Write(Pages / "notes.sqlite", "not a page");
  Write(Dir / "outside.png", "outside the folder");
  std::filesystem::create_symlink(Dir / "outside.png", Pages / "escape.png");
  std::filesystem::create_symlink("../outside.png", Pages / "relative.png");
  std::filesystem::create_symlink("menu.png", Pages / "inside.png");
  std::filesystem::create_symlink("/etc/passwd", Pages / "passwd.txt");
  StartServer();

  auto menu = RawGet("/static/menu.png");
  EXPECT_EQ(menu.Status, 200);
  EXPECT_EQ(menu.Body, picture);
  EXPECT_EQ(menu.Headers["content-type"], "image/png");
  EXPECT_EQ(menu.Headers["content-length"], std::to_string(picture.size()));
  EXPECT_EQ(menu.Headers["cache-control"], "public, max-age=3600");
  EXPECT_EQ(menu.Headers["x-content-type-options"], "nosniff");
  EXPECT_TRUE(
      std::regex_match(menu.Headers["last-modified"],
                       std::regex("[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT")))
      << menu.Headers["last-modified"];
  auto head = RawGet("/static/menu.png", "HEAD");
  EXPECT_EQ(head.Status, 200);
  EXPECT_EQ(head.Headers["content-length"], std::to_string(picture.size()));
  EXPECT_EQ(head.Body, "");
  EXPECT_EQ(RawGet("/static/inside.png").Body, picture) << "a link that stays inside";
  EXPECT_EQ(RawGet("/static/MENU.png").Status, 404) << "names are exact";

  const char* refused[] = {
      "/static/../outside.png",
      "/static/%2e%2e/outside.png",
      "/static/%2E%2E%2Foutside.png",
      "/static/..%2foutside.png",
      "/static/sub/../../outside.png",
      "/static//etc/passwd",
      "/static/%2Fetc%2Fpasswd",
      "/static/escape.png",
      "/static/relative.png",
      "/static/passwd.txt",
      "/static/sub",
      "/static/sub/deep.png",
      "/static/",
      "/static",
      "/static/.hidden.png",
      "/static/notes.sqlite",
      "/static/missing.png",
      "/static/menu.png/",
      "/outside.png",
  };
  for (const char* target : refused) {
    const TRawReply reply = RawGet(target);
    EXPECT_EQ(reply.Status, 404) << target;
    EXPECT_EQ(reply.Body.find("outside the folder"), std::string::npos) << target;
    EXPECT_EQ(reply.Body.find("root:"), std::string::npos) << target;
  }
  // The server's bounds hold here too.
  EXPECT_EQ(RawGet("/static/menu.png", "POST").Status, 405);
  EXPECT_EQ(Raw("GET /static/menu.png HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') +
                "\r\nConnection: close\r\n\r\n")
                .Status,
            431);
}

// The program: --pages names the folder, a missing one is said once at start and costs only the
// screenshots; a file sent is logged with its size.
TEST_P(HomePageTest, ThePagesOptionOfTheProgram) {
  Write(Pages / "menu.png", std::string(5000, 'm'));
  const std::string db = (Dir / "scores.sqlite").string();
  {
    TServerProcess server({"--db", db, "--pages", Pages.string()}, (Dir / "log.txt").string());
    ASSERT_TRUE(server.Started()) << server.Log();
    EXPECT_NE(server.Get("/")->body.find("<img src=\"/static/menu.png\""), std::string::npos);
    EXPECT_EQ(server.Get("/static/menu.png")->body.size(), 5000u);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_NE(server.Log().find(" GET /static/menu.png 200 5000 "), std::string::npos) << server.Log();
  }
  TServerProcess server({"--db", db, "--pages", (Dir / "gone").string()}, (Dir / "log.txt").string());
  ASSERT_TRUE(server.Started()) << server.Log();
  auto home = server.Get("/");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->status, 200);
  EXPECT_EQ(home->body.find("<img"), std::string::npos);
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_NE(server.Log().find("tumblewick-scores: no folder " + (Dir / "gone").string() +
                              ": the home page goes without screenshots\n"),
            std::string::npos)
      << server.Log();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, HomePageTest, ::testing::Values(TBackend::Sqlite), BackendName);

TEST(SitePages, XmlEscapeKeepsOnlyWhatXmlCanHold) {
  EXPECT_EQ(XmlEscape("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
  EXPECT_EQ(XmlEscape("Ёжик ✓ 😀"), "Ёжик ✓ 😀");
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(XmlEscape("a\x01"
                      "b\x1F\tc\n"),
            "a" + replacement + "b" + replacement + "\tc\n");
  EXPECT_EQ(XmlEscape("\xFF\xC0\x80"), replacement + replacement + replacement) << "not UTF-8, overlong";
  EXPECT_EQ(XmlEscape("\xED\xA0\x80"), replacement + replacement + replacement) << "a surrogate";
  EXPECT_EQ(XmlEscape("\xD0"), replacement) << "cut short";
  EXPECT_EQ(XmlEscape("\xE9\x41"), replacement + "A") << "a lead byte before a letter";
  EXPECT_EQ(XmlEscape("\xEF\xBF\xBE"), replacement) << "U+FFFE";
  EXPECT_EQ(AtomTime(0), "1970-01-01T00:00:00Z");
}

// A field's value is put in once, as it stands, whatever it holds.
TEST(SitePages, FeedFieldsAreFilledOnce) {
  TScoreRow row;
  row.Name = "{score}{country}";
  row.Country = "{name}";
  row.Score = 5;
  row.Time = 86400;
  row.Id = 9;
  const std::string feed = ScoresFeed(EnglishTexts(), {row}, 0);
  EXPECT_EQ(First(feed, "summary"), "{score}{country} ({name}) scored 5 points on 1970-01-02.");
  EXPECT_EQ(First(First(feed, "entry"), "id"), "tag:tumblewick.github.io,2026:scores:9-86400");
  row.Name.clear();
  EXPECT_EQ(First(First(ScoresFeed(EnglishTexts(), {row}, 0), "entry"), "title"), "(no name): 5 points");
}

}  // namespace
