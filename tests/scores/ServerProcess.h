// A tumblewick-scores process of the build, on a free loopback port, for tests that need several.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TServerProcess {
 public:
  // Starts it with `arguments` after "--listen 127.0.0.1:0"; its standard error goes to `log`.
  // Started() is true once it printed its "listening on" line (within `seconds`).
  TServerProcess(const std::vector<std::string>& arguments, const std::string& log, int seconds = 20)
      : FLog(log) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      dup2(out[1], STDOUT_FILENO);
      int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, STDERR_FILENO);
      std::string program = std::string(TW_GAME_DIR) + "/tumblewick-scores";
      std::vector<std::string> all = {program, "--listen", "127.0.0.1:0"};
      all.insert(all.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& argument : all) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    FOut = out[0];
    WaitListening(seconds);
  }

  ~TServerProcess() {
    if (FPid > 0 && !FEnded) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    if (FOut >= 0) close(FOut);
  }
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;

  // Waits (at most `seconds`) for the "listening on ADDR:PORT" line.
  bool WaitListening(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (FPort == 0 && FOut >= 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd wait{FOut, POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char buffer[256];
      ssize_t got = read(FOut, buffer, sizeof buffer);
      if (got <= 0) break;
      FLine.append(buffer, static_cast<size_t>(got));
      size_t end = FLine.find('\n');
      if (end != std::string::npos && FLine.rfind("listening on 127.0.0.1:", 0) == 0)
        FPort = std::stoi(FLine.substr(FLine.rfind(':', end) + 1, end));
    }
    return FPort > 0;
  }

  bool Started() const { return FPort > 0; }
  int Port() const { return FPort; }
  pid_t Pid() const { return FPid; }

  // Waits for the process to end by itself (at most `seconds`); its exit status, or -1.
  int WaitExit(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FEnded = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      poll(nullptr, 0, 20);
    }
    return -1;
  }

  // SIGTERM (or `signal`), and its exit status.
  int Stop(int signal = SIGTERM) {
    kill(FPid, signal);
    return WaitExit(10);
  }

  std::string Log() const {
    std::ifstream in(FLog);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  httplib::Result Get(const std::string& target) const {
    httplib::Client client("127.0.0.1", FPort);
    client.set_read_timeout(10, 0);
    return client.Get(target.c_str());
  }

 private:
  std::string FLog, FLine;
  pid_t FPid = -1;
  int FOut = -1;
  int FPort = 0;
  bool FEnded = false;
};
