// Servers for the client's tests, all on 127.0.0.1 with a port the system picks: an HTTP server whose
// routes the test sets, and a raw socket server that answers each connection in a chosen bad way.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TTestHttpServer {
 public:
  httplib::Server Http;

  // Starts serving in a thread; the routes must be set before.
  void Start() {
    FPort = Http.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { Http.listen_after_bind(); });
    // httplib ignores a stop that comes before its loop runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Http.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  ~TTestHttpServer() {
    Http.stop();
    if (FThread.joinable()) FThread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  int Port() const { return FPort; }

 private:
  int FPort = 0;
  std::thread FThread;
};

// Accepts connections and, per connection: Hang keeps it open without a word until the server ends;
// Garbage writes bytes that are not HTTP and closes.
class TRawServer {
 public:
  enum TMode { Hang, Garbage };

  explicit TRawServer(TMode mode) : FMode(mode) {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(FSocket, 16);
    socklen_t length = sizeof address;
    getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  ~TRawServer() {
    FStop = true;
    shutdown(FSocket, SHUT_RDWR);
    close(FSocket);
    FThread.join();
    for (int client : FClients) close(client);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  int Accepted() const { return FAccepted; }

 private:
  void Serve() {
    while (!FStop) {
      int client = accept(FSocket, nullptr, nullptr);
      if (client < 0) return;
      ++FAccepted;
      if (FMode == Garbage) {
        std::string noise(4096, '\0');
        for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
        (void)!send(client, noise.data(), noise.size(), MSG_NOSIGNAL);
        close(client);
      } else {
        FClients.push_back(client);
      }
    }
  }
  TMode FMode;
  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FStop{false};
  std::atomic<int> FAccepted{0};
  std::vector<int> FClients;
  std::thread FThread;
};
