// The score exchange on its own, without the screens: it reports what became of it, once, and
// changes no state itself; the shell applies the outcome (tests/online/SendScoreTest.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestServers.h"
#include "core/GameState.h"
#include "core/SimOptions.h"
#include "online/ConnThread.h"

namespace {

// Runs one exchange per case against a local HTTP server and polls TakeOutcome until a result
// arrives. GameState must stay at gsSending after the outcome is taken, because applying it is
// left to the caller, and a second take must give None.
TEST(ScoreOutcome, TheExchangeReportsItsOutcomeOnceAndLeavesTheStateToItsOwner) {
  struct Case {
    const char* versionReply;
    int submissionStatus;
    TScoreOutcome outcome;
  } cases[] = {
      {"ERROR|a|b|c|TOKEN|", 200, TScoreOutcome::Failed},
      {"OK|a|b|c|TOKEN|", 200, TScoreOutcome::Sent},
      {"OK|a|b|c|TOKEN|", 500, TScoreOutcome::Unanswered},
  };
  for (const Case& c : cases) {
    TTestHttpServer server;
    server.Http.Get("/cgi/version.pl", [&](const httplib::Request& req, httplib::Response& res) {
      // Both requests use the same path; the "hs" parameter marks the submission, which gets the
      // case's status, while the version request gets its reply with 200.
      res.status = req.has_param("hs") ? c.submissionStatus : 200;
      res.set_content(req.has_param("hs") ? "" : c.versionReply, "text/plain");
    });
    server.Start();
    SimScoreServer = server.Url();
    SetGameState(gsSendQuestion);
    {
      ConnThrd exchange;
      exchange.Resume("name", 5, "country");
      EXPECT_EQ(GameState, gsSending) << c.versionReply;
      TScoreOutcome outcome = TScoreOutcome::None;
      // The deadline turns an exchange that never reports into a failed comparison with None
      // instead of an endless loop.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
      while (outcome == TScoreOutcome::None && std::chrono::steady_clock::now() < deadline) {
        outcome = exchange.TakeOutcome();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_EQ(outcome, c.outcome) << c.versionReply << " " << c.submissionStatus;
      EXPECT_EQ(GameState, gsSending) << "the exchange applied its own outcome";
      EXPECT_EQ(exchange.TakeOutcome(), TScoreOutcome::None) << "an outcome is taken once";
    }
    // The exchange object is already destroyed here, but the server and the case its handler
    // refers to are still alive while any remaining work is stopped.
    EXPECT_TRUE(StopScoreExchanges(std::chrono::seconds(2)));
  }
  SimScoreServer.clear();
}

}  // namespace
