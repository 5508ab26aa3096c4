// tumblewick-scores: the score server for Tumblewick. The options are listed by --help (below) and in
// the manual page tumblewick-scores.8. SIGTERM, SIGINT or SIGHUP stops it cleanly: the requests read
// whole are answered, then the store is closed (SQLite folds its WAL back into the file).
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "ScoreServer.h"

#ifndef TW_VERSION
#define TW_VERSION "unknown"
#endif

namespace {

// The defaults named here are plain text: a change to one in TCommandLine or to a bound in
// ParseArgs has to be repeated by hand.
const char kUsage[] =
    "usage: tumblewick-scores [OPTION]...\n"
    "The online high-score table of Tumblewick, over HTTP.\n"
    "\n"
    "  --listen ADDR:PORT        where to listen (default 127.0.0.1:8075; port 0: any free port)\n"
    "  --db FILE|URL             a SQLite file (default scores.sqlite, created readable by its owner\n"
    "                            only) or a PostgreSQL URL postgresql://USER@HOST:PORT/DB\n"
    "  --db-wait SECONDS         how long an unreachable PostgreSQL is waited for at start (default 30)\n"
    "  --limits SUBMISSIONS,VERSIONS\n"
    "                            requests per minute and client address (default 10,60)\n"
    "  --header-timeout SECONDS  a request's headers must arrive whole in this time, else 408\n"
    "                            (default 10)\n"
    "  --max-header-bytes BYTES  larger request headers get 431 (default 16384)\n"
    "  --per-address N           connections per client address, more are refused (default 16;\n"
    "                            0: no limit, for a server behind a proxy)\n"
    "  --max-connections N       connections in all (default 2048)\n"
    "  --backlog N               connections waiting to be accepted (default 1024)\n"
    "  --workers N               threads doing the database's work (default 8)\n"
    "  --trusted-proxy ADDR      a reverse proxy: for its connections the client address is the last\n"
    "                            X-Forwarded-For entry (repeatable; others' header is ignored)\n"
    "  --log none|requests|all   one line per request on stderr: none, all but /healthz (default),\n"
    "                            or all\n"
    "  --pages DIR               the home page's screenshots and packages to download, served as\n"
    "                            /static/NAME (default: pages/ beside the program, else\n"
    "                            ../share/tumblewick-scores/pages from it)\n"
    "  --backup FILE             copy the SQLite database given by --db to FILE, consistently, while\n"
    "                            servers use it; then exit\n"
    "  --help                    show this and exit\n"
    "  --version                 show the version and exit\n"
    "\n"
    "SIGTERM, SIGINT and SIGHUP stop the server cleanly (exit status 0).\n";

// What the command line asks for. The initial values are the defaults, and ParseArgs overwrites
// only what is given.
struct TCommandLine {
  std::string Host = "127.0.0.1";
  int Port = 8075;
  std::string Db = "scores.sqlite";
  int DbWait = 30;  // seconds
  std::string Backup;
  // Kept apart from the folder's name, so that even --pages with an empty value turns off the
  // search for a default folder.
  bool PagesGiven = false;
  bool Help = false, Version = false;
  TServerOptions Options;
};

// Reads a decimal number from `low` to `high`. Signs, spaces and an empty text are refused.
// `value` is written before the range is checked, so after false it may hold a number out of
// range; ParseArgs gives up then.
bool ReadNumber(const std::string& text, int& value, int low, int high) {
  // Nine digits at most, so stoi cannot overflow: 999999999 still fits a 32-bit int.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// Reads the arguments from left to right and stops at the first bad one, with its message in
// `error`. A repeated option replaces its earlier value, except --trusted-proxy, which adds to a
// list. --help and --version do not end the reading, so a mistake after them is still reported.
bool ParseArgs(int argc, char** argv, TCommandLine& line, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--help") {
      line.Help = true;
      continue;
    }
    if (name == "--version") {
      line.Version = true;
      continue;
    }
    if (name.rfind("--", 0) != 0) {
      error = "unexpected argument " + name;
      return false;
    }
    // The options left all take a value, so this is asked before the name is looked up: an unknown
    // option standing last is reported as lacking its value.
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    std::string value = argv[++i];
    // A number option: its name, where it goes, its bounds and what it counts.
    struct {
      const char* Name;
      // Points into `line`, so ReadNumber stores the number straight in its field and a new plain
      // number option needs only a row here.
      int* Value;
      int Low, High;
      const char* What;
    } numbers[] = {
        {"--db-wait", &line.DbWait, 0, 3600, "seconds, 0 to 3600"},
        {"--header-timeout", &line.Options.HeaderTimeoutSeconds, 1, 3600, "seconds, 1 to 3600"},
        {"--per-address", &line.Options.ConnectionsPerAddress, 0, 1000000, "connections, 0 to 1000000"},
        {"--max-connections", &line.Options.MaxConnections, 1, 1000000, "connections, 1 to 1000000"},
        {"--backlog", &line.Options.Backlog, 1, 65535, "connections, 1 to 65535"},
        {"--workers", &line.Options.Workers, 1, 256, "threads, 1 to 256"},
    };
    bool known = false;
    for (const auto& number : numbers) {
      if (name != number.Name) continue;
      known = true;
      if (!ReadNumber(value, *number.Value, number.Low, number.High)) {
        // For "--workers 0" this reads "bad --workers 0 (threads, 1 to 256, expected)".
        error = "bad " + name + " " + value + " (" + number.What + ", expected)";
        return false;
      }
    }
    if (known) continue;
    if (name == "--listen") {
      // The last colon parts address and port, because an IPv6 address has colons of its own:
      // "[::1]:8075" gives "[::1]" and 8075. An empty address, as in ":8075", is refused.
      size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !ReadNumber(value.substr(colon + 1), line.Port, 0, 65535)) {
        error = "bad --listen " + value + " (ADDR:PORT expected)";
        return false;
      }
      line.Host = value.substr(0, colon);
      // [::1]:8075
      if (line.Host.size() > 2 && line.Host.front() == '[' && line.Host.back() == ']')
        line.Host = line.Host.substr(1, line.Host.size() - 2);
    } else if (name == "--db") {
      line.Db = value;
    } else if (name == "--limits") {
      // Split at the first comma: "10,60" gives 10 and 60, while in "10,60,5" the second part is
      // "60,5", which ReadNumber refuses for its comma.
      size_t comma = value.find(',');
      if (comma == std::string::npos ||
          !ReadNumber(value.substr(0, comma), line.Options.SubmissionsPerMinute, 1, 100000000) ||
          !ReadNumber(value.substr(comma + 1), line.Options.VersionsPerMinute, 1, 100000000)) {
        error = "bad --limits " + value + " (SUBMISSIONS,VERSIONS per minute expected)";
        return false;
      }
    } else if (name == "--max-header-bytes") {
      // Read through an int of its own, since the field is a size_t and the table above holds
      // pointers to int.
      int bytes = 0;
      if (!ReadNumber(value, bytes, 1024, 1048576)) {
        error = "bad --max-header-bytes " + value + " (bytes, 1024 to 1048576, expected)";
        return false;
      }
      line.Options.MaxHeaderBytes = static_cast<size_t>(bytes);
    } else if (name == "--trusted-proxy") {
      line.Options.TrustedProxies.push_back(value);
    } else if (name == "--log") {
      if (value != "none" && value != "requests" && value != "all") {
        error = "bad --log " + value + " (none, requests or all expected)";
        return false;
      }
      // "none" sets both flags false, "requests" only the first, "all" both.
      line.Options.LogRequests = value != "none";
      line.Options.LogHealth = value == "all";
    } else if (name == "--backup") {
      line.Backup = value;
    } else if (name == "--pages") {
      line.Options.PagesFolder = value;
      line.PagesGiven = true;
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  return true;
}

// The pages folder of a build (beside the program) or of an install (bin/../share/...); empty when
// neither is there.
std::string DefaultPagesFolder() {
  std::error_code error;
  // The kernel's link names the running program whatever the working directory or argv[0]. For
  // /usr/bin/tumblewick-scores the folders tried are /usr/bin/pages, then
  // /usr/share/tumblewick-scores/pages.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const std::filesystem::path& folder :
       {program.parent_path() / "pages",
        program.parent_path().parent_path() / "share" / "tumblewick-scores" / "pages"})
    if (std::filesystem::is_directory(folder, error)) return folder.string();
  return {};
}

// Room for every connection the server may hold, as far as the hard limit allows; the connection
// limit shrinks to fit when it does not.
void RaiseFileLimit(TServerOptions& options) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  // The 64 on top are for descriptors that are not client connections. The default of 2048
  // connections asks for 2112.
  const rlim_t wanted = static_cast<rlim_t>(options.MaxConnections) + 64;
  if (files.rlim_cur < wanted) {
    // Asking for more than the hard limit could make setrlimit fail and leave the soft limit
    // unraised, so the wish is capped at it.
    files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
    setrlimit(RLIMIT_NOFILE, &files);
    // Read again instead of trusting the call above: if that failed, the old limit still holds and
    // the connections must fit it.
    getrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur < wanted) {
    // Takes the same 64 off again: with 1024 files allowed and 2048 connections wanted, the server
    // goes on with 960.
    const int fit = static_cast<int>(files.rlim_cur > 128 ? files.rlim_cur - 64 : 64);
    std::cerr << "tumblewick-scores: only " << files.rlim_cur << " open files allowed: at most " << fit
              << " connections\n";
    options.MaxConnections = fit;
  }
}

}  // namespace

// Exit status 2 means a command line that cannot be carried out, 1 a failure while doing it, 0
// success or a clean stop. The steps before the store is opened leave the database alone, except
// for --backup, which reads it and exits.
int main(int argc, char** argv) {
  TCommandLine line;
  std::string error;
  if (!ParseArgs(argc, argv, line, error)) {
    std::cerr << "tumblewick-scores: " << error << "\n"
              << "Try 'tumblewick-scores --help'.\n";
    return 2;
  }
  if (line.Help) {
    std::cout << kUsage;
    return 0;
  }
  if (line.Version) {
    std::cout << "tumblewick-scores " << TW_VERSION << "\n";
    return 0;
  }
  // Handled before OpenStoreWaiting, so a backup neither migrates the schema nor starts a server.
  if (!line.Backup.empty()) {
    if (IsPostgresUrl(line.Db)) {
      std::cerr << "tumblewick-scores: --backup copies a SQLite file; use pg_dump for PostgreSQL\n";
      return 2;
    }
    try {
      BackupSqlite(line.Db, line.Backup);
    } catch (const EStoreError& failure) {
      std::cerr << "tumblewick-scores: " << failure.what() << "\n";
      return 1;
    }
    std::cerr << "tumblewick-scores: " << line.Db << " copied to " << line.Backup << "\n";
    return 0;
  }
  // The default folder may be absent without a word; only a folder the user named is worth a
  // warning, and even then the server starts.
  if (!line.PagesGiven) line.Options.PagesFolder = DefaultPagesFolder();
  std::error_code missing;
  if (line.PagesGiven && !std::filesystem::is_directory(line.Options.PagesFolder, missing))
    std::cerr << "tumblewick-scores: no folder " << line.Options.PagesFolder
              << ": the home page goes without screenshots\n";
  // Must come before the server is made, as it may lower the MaxConnections the server is given.
  RaiseFileLimit(line.Options);
  // Opened before the signals are taken over, so that SIGTERM ends a long wait for the database.
  std::unique_ptr<TScoreStore> store;
  try {
    store = OpenStoreWaiting(line.Db, line.DbWait);
  } catch (const EStoreUnreachable& failure) {
    // Has a handler of its own so that the message can tell how long the database was waited for.
    std::cerr << "tumblewick-scores: cannot reach the database " << RedactedDb(line.Db) << " (gave up after "
              << line.DbWait << " s): " << failure.what() << "\n";
    return 1;
  } catch (const EStoreError& failure) {
    std::cerr << "tumblewick-scores: cannot open the database " << RedactedDb(line.Db) << ": "
              << failure.what() << "\n";
    return 1;
  }
  // The signals are taken by one thread that stops the server; every other thread ignores them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  // A new thread inherits the mask of the one that creates it, so this stands before the server
  // and the stopper are made. A stop signal arriving from here on stays pending until sigwait
  // takes it, instead of ending the process at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed would otherwise end the whole process; now the
  // write fails with an error.
  signal(SIGPIPE, SIG_IGN);

  TScoreServer server(*store, line.Options);
  int port = server.Bind(line.Host, line.Port);
  // This return has to stay above the creation of `stopper`: destroying a std::thread that was not
  // joined terminates the program.
  if (port < 0) {
    std::cerr << "tumblewick-scores: cannot listen on " << line.Host << ":" << line.Port << "\n";
    return 1;
  }
  // Prints the port Bind returned, not the one asked for, which may be 0. std::endl flushes, so a
  // program reading this through a pipe sees it at once.
  std::cout << "listening on " << line.Host << ":" << port << std::endl;
  std::thread stopper([&] {
    int signal = 0;
    // sigwait needs these signals blocked, as done above. It returns in an ordinary thread, so
    // Stop is not held to the few functions a signal handler may call.
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  // Holds the main thread while the server runs; the way out is Stop from the stopper or an end of
  // its own.
  bool served = server.Listen();
  // Wakes the stopper when the server ended on its own.
  kill(getpid(), SIGTERM);
  // If a signal had already woken the stopper, the SIGTERM just sent merely stays pending, being
  // blocked. After the join nothing can call Stop any more.
  stopper.join();
  // Closed here and not at the end of main, so that "stopped" is printed only once the store is
  // closed.
  store.reset();
  std::cerr << "tumblewick-scores: stopped\n";
  return served ? 0 : 1;
}
