#include "online/ConnThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "core/Globals.h"
#include "core/ScoreServer.h"
#include "engine/Engine.h"
#include "online/HttpGet.h"
#include "platform/Platform.h"
#include "protocol/ScoreProtocol.h"

ConnThrd* ScoreThread = nullptr;

// What the game thread and the score thread share. The thread only reads the request and writes
// the atomics; everything else belongs to the game thread.
struct ConnThrd::TExchange {
  enum : int { VersionRequest, Submission };

  std::string Server, Name, Country;
  int32_t Score = 0;

  std::atomic<bool> Stop{false};
  std::atomic<int> Phase{VersionRequest};
  std::atomic<TScoreOutcome> Outcome{TScoreOutcome::None};
  std::atomic<bool> Ended{false};

  // Game-thread bookkeeping: when the current request started by the game's clock, and whether the
  // outcome has been taken.
  int SeenPhase = VersionRequest;
  uint32_t PhaseStart = 0;
  bool Taken = false;
  uint32_t TickStart = 0;
  std::chrono::steady_clock::time_point RealStart;
};

namespace {

// Exchanges whose thread may still run: joined once ended, or at the program's end.
struct TRunning {
  std::shared_ptr<ConnThrd::TExchange> Exchange;
  std::thread Thread;
};

// Never destroyed: a thread left running at the program's end may still take the lock.
std::mutex& RunningLock = *new std::mutex;
std::condition_variable& RunningEnded = *new std::condition_variable;
std::vector<TRunning>& Running = *new std::vector<TRunning>;

void LowestPriority() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

// The headless host's fixed clock runs frames far faster than real time, while the network's limits
// are real time. While an exchange is under way a frame that is ahead of real time waits for it (one
// frame's time at most), so the game's clock and the network's agree. The window host's tick clock
// is real time: there it never waits.
void KeepToRealTime(const ConnThrd::TExchange& exchange, uint32_t now) {
  using namespace std::chrono;
  auto gameElapsed = milliseconds(now - exchange.TickStart);
  auto realElapsed = duration_cast<milliseconds>(steady_clock::now() - exchange.RealStart);
  // Both clocks count whole milliseconds: a real-time clock can seem a millisecond ahead.
  if (gameElapsed > realElapsed + milliseconds(2))
    std::this_thread::sleep_for(std::min(gameElapsed - realElapsed, milliseconds(14)));
}

void JoinEnded() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> guard(RunningLock);
    for (auto it = Running.begin(); it != Running.end();) {
      if (it->Exchange->Ended) {
        ended.push_back(std::move(it->Thread));
        it = Running.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& thread : ended) thread.join();
}

}  // namespace

ConnThrd::~ConnThrd() {
  if (FExchange) FExchange->Stop = true;
}

void ConnThrd::Resume(const std::string& Name, int32_t Score, const std::string& Country) {
  if (FExchange) return;
  HttpInit();
  FExchange = std::make_shared<TExchange>();
  FExchange->Server = ScoreServerAddress();
  FExchange->Name = Name;
  FExchange->Score = Score;
  FExchange->Country = Country;
  FExchange->PhaseStart = FExchange->TickStart = GetTickCount();
  FExchange->RealStart = std::chrono::steady_clock::now();
  SetGameState(gsSending);
  std::lock_guard<std::mutex> guard(RunningLock);
  Running.push_back({FExchange, std::thread(Execute, FExchange)});
}

void ConnThrd::Execute(const std::shared_ptr<TExchange>& exchange) {
  LowestPriority();
  auto finish = [&](TScoreOutcome outcome) {
    exchange->Outcome = outcome;
    std::lock_guard<std::mutex> guard(RunningLock);
    exchange->Ended = true;
    RunningEnded.notify_all();
  };
  std::string reply, error;
  if (!HttpGet(exchange->Server + std::string(kVersionQuery), reply, exchange->Stop, error) ||
      reply.substr(0, 2) != "OK")
    return finish(TScoreOutcome::Failed);
  std::string message =
      SubmissionMessage(exchange->Name, exchange->Score, EchoedField(reply), exchange->Country);
  exchange->Phase = TExchange::Submission;
  std::string ignored;
  bool taken = HttpGet(exchange->Server + std::string(kSubmitQuery) + ToSymbols(ToBits(message)), ignored,
                       exchange->Stop, error);
  finish(taken ? TScoreOutcome::Sent : TScoreOutcome::Unanswered);
}

TScoreOutcome ConnThrd::TakeOutcome() {
  if (!FExchange || FExchange->Taken) return TScoreOutcome::None;
  TExchange& exchange = *FExchange;
  TScoreOutcome outcome = exchange.Outcome;
  uint32_t now = GetTickCount();
  if (outcome == TScoreOutcome::None) {
    KeepToRealTime(exchange, now);
    if (exchange.Phase != exchange.SeenPhase) {
      exchange.SeenPhase = exchange.Phase;
      exchange.PhaseStart = now;
    }
    if (now - exchange.PhaseStart <= kScoreRequestLimitMs) return TScoreOutcome::None;
    exchange.Stop = true;
    outcome =
        exchange.SeenPhase == TExchange::VersionRequest ? TScoreOutcome::Failed : TScoreOutcome::Unanswered;
  }
  exchange.Taken = true;
  return outcome;
}

TScoreOutcome TakeScoreOutcome() {
  TScoreOutcome outcome = ScoreThread ? ScoreThread->TakeOutcome() : TScoreOutcome::None;
  JoinEnded();
  return outcome;
}

bool StopScoreExchanges(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(RunningLock);
  for (TRunning& running : Running) running.Exchange->Stop = true;
  bool allEnded = RunningEnded.wait_for(lock, bound, [] {
    for (const TRunning& running : Running)
      if (!running.Exchange->Ended) return false;
    return true;
  });
  // A thread that has not ended by now is left to finish on its own: it holds its exchange and
  // touches nothing else.
  for (TRunning& running : Running) {
    if (running.Exchange->Ended)
      running.Thread.join();
    else
      running.Thread.detach();
  }
  Running.clear();
  return allEnded;
}
