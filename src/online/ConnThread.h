// The score thread: sends a new high score to the score server while the frame loop keeps drawing the
// waiting notice (state 24). The exchange runs on a thread of its own at the lowest priority and
// never touches the game; its outcome is taken on the game thread between two frames, where the
// shell applies it: the failure notice (state 25) when the version request fails or its reply does
// not begin with "OK"; else, once the submission request has been made, the notice that the score
// was sent (state 27) when the server took it, or the main menu straight away when it did not
// answer well.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// What became of an exchange: None while it runs, when there is none, and once it has been taken;
// Sent when the server took the submission, Unanswered when it was made but no good reply came.
enum class TScoreOutcome { None, Failed, Sent, Unanswered };

class ConnThrd {
 public:
  // Created suspended: nothing runs until Resume.
  ConnThrd() = default;
  // Tells a running exchange to stop and lets it end on its own; never waits for the network.
  ~ConnThrd();
  ConnThrd(const ConnThrd&) = delete;
  ConnThrd& operator=(const ConnThrd&) = delete;

  // Starts the exchange for this name, score and country (MIK bytes).
  void Resume(const std::string& Name, int32_t Score, const std::string& Country);

  // Between two frames: a finished exchange's outcome, once; an exchange that has taken longer
  // than its limit by the game's clock is given up (Failed in the version request, else
  // Unanswered).
  TScoreOutcome TakeOutcome();

  struct TExchange;

 private:
  static void Execute(const std::shared_ptr<TExchange>& exchange);
  std::shared_ptr<TExchange> FExchange;
};

// Game time after which a request of the exchange is given up, a little over the HTTP client's own
// limit of 10 s, so that the game's clock decides only when the network's does not.
inline constexpr uint32_t kScoreRequestLimitMs = 10500;

// Between two frames, on the game thread: takes the outcome of `ScoreThread`, and joins exchanges
// that have ended.
TScoreOutcome TakeScoreOutcome();

// At the program's end: tells every exchange still running to stop and waits for them at most `bound`.
// Returns true when all have ended.
bool StopScoreExchanges(std::chrono::milliseconds bound);

// The score exchange of the moment, made at start-up and again for each retry.
extern ConnThrd* ScoreThread;
