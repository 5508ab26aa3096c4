// The whole game on the headless host sending a new high score: to the score server itself (the row
// lands in its store with the name in UTF-8), to a server that is down and then comes up (the failure
// notice, then a retry with the same name, score and country), to servers that answer oddly, and an
// exit while a sending is under way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScoreServer.h"
#include "TestServers.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SimOptions.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuTestKit.h"
#include "menus/RecordsMenu.h"
#include "online/ConnThread.h"
#include "protocol/ScoreProtocol.h"
#include "shell/Dispatch.h"
#include "shell/ShellFixture.h"

namespace {

// tumblewick-scores in this process, on a given port or a free one.
struct TScoreServerRun {
  std::unique_ptr<TScoreStore> Store;
  std::unique_ptr<TScoreServer> Server;
  std::thread Thread;
  int Port = -1;

  TScoreServerRun(const std::string& db, int port = 0) {
    Store = OpenSqliteStore(db);
    TServerOptions options;
    options.LogRequests = false;
    Server = std::make_unique<TScoreServer>(*Store, options);
    Port = Server->Bind("127.0.0.1", port);
    Thread = std::thread([this] { Server->Listen(); });
  }
  ~TScoreServerRun() {
    Server->Stop();
    Thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port); }
};

class SendScoreTest : public ShellTest {
 protected:
  void TearDown() override {
    StopScoreExchanges(std::chrono::seconds(2));
    SimScoreServer.clear();
    ShellTest::TearDown();
  }

  // A table that any finished game enters: ten empty rows scoring -1.
  void WriteLowRecords() {
    TRecordRow rows[10] = {};
    for (TRecordRow& row : rows) row.Score = -1;
    std::filesystem::remove(Dir / "data" / "records.dat");
    std::ofstream(Dir / "data" / "records.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(rows), sizeof rows);
  }

  // A new game left at once for the menu; the name "Йцу" typed; "OK": the send question.
  void PlayToSendQuestion() {
    WriteLowRecords();
    StartAtMenu();
    Press(keyEnter);
    Frames(10);
    ASSERT_EQ(GameState, gsPlaying);
    Press(keyEscape);
    Press(keyEnter);
    ASSERT_EQ(GameState, gsNameEntryName);
    Type("Й");
    Type("цу");
    Press(keyEnter);
    Press(keyDown);
    Press(keyDown);
    Press(keyEnter);
    ASSERT_EQ(GameState, gsSendQuestion);
  }

  // Frames while the state is 24, at most `limit`; the number run.
  int FramesWhileSending(int limit) {
    int frames = 0;
    while (GameState == gsSending && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(SendScoreTest, ScoreReachesTheServerAndTheGameSaysSoBeforeTheMenu) {
  TScoreServerRun server((Dir / "scores.sqlite").string());
  SimScoreServer = server.Url();
  PlayToSendQuestion();
  Press(keyEnter);
  EXPECT_EQ(GameState, gsSending);
  FramesWhileSending(800);
  EXPECT_EQ(GameState, gsSent);
  EXPECT_TRUE(MenuScene);
  Frame();
  EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"Результат", "отправлен!"}));
  std::vector<TScoreRow> rows = server.Store->Best("", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "Йцу");
  EXPECT_EQ(rows[0].Score, 0);
}

TEST_F(SendScoreTest, ServerDownThenUpRetrySendsTheSameResult) {
  int port = 0;
  { port = TScoreServerRun((Dir / "first.sqlite").string()).Port; }
  SimScoreServer = "http://127.0.0.1:" + std::to_string(port);
  PlayToSendQuestion();
  Press(keyEnter);
  FramesWhileSending(800);
  ASSERT_EQ(GameState, gsSendFailed);
  Frames(3);
  EXPECT_EQ(GameState, gsSendFailed);

  TScoreServerRun server((Dir / "scores.sqlite").string(), port);
  ASSERT_EQ(server.Port, port);
  Press(keyEnter);
  FramesWhileSending(800);
  EXPECT_EQ(GameState, gsSent);
  std::vector<TScoreRow> rows = server.Store->Best("", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "Йцу");
  EXPECT_EQ(rows[0].Score, 0);
}

// A sending does not outlive the program: a restart writes it as the failed sending, so a record
// that names state 24 (which takes no keys) is damaged and the game starts afresh instead of
// waiting for ever.
TEST_F(SendScoreTest, ARecordOfASendingUnderWayStartsAfresh) {
  {
    const uint8_t record[8] = {1, gsSending, 0, 0, 0, 0, 0, 0};
    std::ofstream(FilePath("data/boss.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(record), 8);
  }
  EXPECT_EQ(StateToResume(gsSending), gsSendFailed);
  Start();
  Frames(5);
  EXPECT_EQ(RestartRecord.Restarted, 0);
  EXPECT_NE(GameState, gsSending);
  EXPECT_TRUE(std::filesystem::exists(FilePath("data/boss.dat.bad")));
}

// The notice that the score was sent stands over the menu scene, the game already gone, for 150
// frames (two seconds), or until a key or a click; then the main menu.
TEST_F(SendScoreTest, TheSentNoticeEndsByItselfOrOnAKeyOrAClick) {
  enum TEnd { ByItself, LetterKey, ClickAnywhere };
  struct Case {
    const char* what;
    TEnd end;
    int framesBefore;  // frames in which the notice stays before the ending
  } cases[] = {
      {"by itself", ByItself, 149},
      {"a letter key", LetterKey, 10},
      {"a click anywhere", ClickAnywhere, 10},
  };
  PlayToSendQuestion();
  for (const Case& c : cases) {
    ShowSentNotice();  // as the score thread's outcome does
    EXPECT_FALSE(Shown(Game->FHero.FSprite)) << c.what;
    EXPECT_TRUE(Shown(BackgroundSprite)) << c.what;
    EXPECT_EQ(MenuScene, 1) << c.what;
    for (int i = 0; i < c.framesBefore; ++i) Frame();
    EXPECT_EQ(GameState, gsSent) << c.what;
    EXPECT_TRUE(Shown(ExitMenu->FBackground)) << c.what;
    EXPECT_TRUE(IsPrinted("отправлен!")) << c.what;
    EXPECT_FALSE(IsPrinted(" ДА")) << c.what;
    if (c.end == LetterKey) Press(30);
    if (c.end == ClickAnywhere) ClickAt(9, 9);
    Frame();
    EXPECT_EQ(GameState, gsMainMenu) << c.what;
    EXPECT_FALSE(Shown(ExitMenu->FBackground)) << c.what;
    EXPECT_TRUE(Shown(MainMenu->FItemSprites[0])) << c.what;
    EXPECT_TRUE(PrintedTexts().empty()) << c.what;
  }
}

// A restart during the notice (here Alt+Enter) comes back at the main menu: the game is over and
// there is nothing of it to save.
TEST_F(SendScoreTest, ARestartDuringTheSentNoticeResumesAtTheMainMenu) {
  PlayToSendQuestion();
  ShowSentNotice();
  Frame();
  Frame({KeyDown(keyLeftAlt)});
  Frame({KeyDown(keyEnter)});
  ASSERT_TRUE(Host->Exited());
  ASSERT_TRUE(std::filesystem::exists(FilePath("data/boss.dat")));
  EXPECT_FALSE(std::filesystem::exists(FilePath("data/game.dat")));
  Host->Close();
  Host.reset();
  Start();
  Frames(2);
  EXPECT_EQ(RestartRecord.Restarted, 1);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(MenuScene, 1);
  EXPECT_TRUE(Shown(MainMenu->FItemSprites[0]));
  EXPECT_FALSE(Shown(ExitMenu->FBackground));
}

struct TVersionReplyCase {
  const char* Reply;
  int Status;
  uint8_t State;       // after the sending
  const char* Echoed;  // the "p" field submitted; nullptr: nothing submitted
};

class VersionReplyTest : public SendScoreTest, public ::testing::WithParamInterface<TVersionReplyCase> {};

TEST_P(VersionReplyTest, DecidesWhetherTheScoreIsSubmitted) {
  const TVersionReplyCase& c = GetParam();
  TTestHttpServer server;
  std::vector<std::string> submitted;
  server.Http.Get("/cgi/version.pl", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param("hs")) {
      submitted.push_back(req.get_param_value("inf"));
      res.status = 500;  // the game does not look at this reply
      return;
    }
    res.status = c.Status;
    res.set_content(c.Reply, "text/plain");
  });
  server.Start();
  SimScoreServer = server.Url();
  PlayToSendQuestion();
  Press(keyEnter);
  FramesWhileSending(800);
  EXPECT_EQ(GameState, c.State);
  if (!c.Echoed) {
    EXPECT_TRUE(submitted.empty());
    return;
  }
  ASSERT_EQ(submitted.size(), 1u);
  std::string bytes;
  ASSERT_TRUE(FromSymbols(submitted[0], bytes));
  EXPECT_NE(bytes.find("|name=" + ShiftText("\x89\xb6\xb3") + "|score=0|"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("|p=" + std::string(c.Echoed) + "|add="), std::string::npos) << bytes;
}

INSTANTIATE_TEST_SUITE_P(Replies, VersionReplyTest,
                         ::testing::Values(TVersionReplyCase{"OK|a|b|c|TOKEN|", 200, gsMainMenu, "TOKEN"},
                                           TVersionReplyCase{"OK", 200, gsMainMenu, ""},
                                           TVersionReplyCase{"ERROR|a|b|c|TOKEN|", 200, gsSendFailed,
                                                             nullptr},
                                           TVersionReplyCase{"", 200, gsSendFailed, nullptr},
                                           TVersionReplyCase{"OK|a|b|c|TOKEN|", 503, gsSendFailed, nullptr}));

TEST_F(SendScoreTest, ExitWhileSendingStopsTheThreadPromptly) {
  TRawServer hang(TRawServer::Hang);
  SimScoreServer = hang.Url();
  PlayToSendQuestion();
  Press(keyEnter);
  Frames(30);
  EXPECT_EQ(GameState, gsSending);
  auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(StopScoreExchanges(std::chrono::seconds(2)));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

}  // namespace
