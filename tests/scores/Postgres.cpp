/*
 * Gives tests PostgreSQL databases by running a shell script through bash and talking to the
 * server with libpq. The shared cluster is set up on first use: its URL, or the reason there is
 * none, comes from a prepared folder, or else a new cluster is started in a temporary folder named
 * after the process id. A request for a fresh database drops and recreates it there, then returns
 * the cluster's URL with the database part swapped. A test that stops and resumes its server gets
 * a separate cluster in another folder, so the shared one is not disturbed.
 */
#include "Postgres.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(TW_SOURCE_DIR) + "/scripts/scores-postgres.sh";

// The script's exit status; its standard output in `out`.
int RunScript(const std::string& arguments, std::string& out) {
  out.clear();
  FILE* pipe = popen(("bash '" + kScript + "' " + arguments).c_str(), "r");
  // -1 stands for a shell that could not be run or was ended by a signal; real exit statuses are 0
  // to 255, so the two never mix.
  if (!pipe) return -1;
  char buffer[512];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  int status = pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The cluster every test of this program shares: ctest's, or one of our own for the program's life.
struct TSharedCluster {
  std::string Url, Why, OwnDir;

  TSharedCluster() {
    const char* dir = std::getenv("TW_TEST_POSTGRES");
#ifdef TW_TEST_POSTGRES
    if (!dir || !*dir) dir = TW_TEST_POSTGRES;
#endif
    if (dir && *dir) {
      if (fs::exists(fs::path(dir) / "url")) {
        Url = ReadLine(fs::path(dir) / "url");
        return;
      }
      if (fs::exists(fs::path(dir) / "absent")) {
        Why = ReadLine(fs::path(dir) / "absent");
        return;
      }
    }
    OwnDir = (fs::temp_directory_path() / ("tw-pg-" + std::to_string(getpid()))).string();
    // Process ids are reused, so a folder left by an earlier run that died could have the same
    // name.
    fs::remove_all(OwnDir);
    std::string out;
    int status = RunScript("start '" + OwnDir + "' 2>/dev/null", out);
    if (status == 0) {
      Url = out;
    } else if (status == kPostgresAbsent) {
      Why = "no PostgreSQL server installed (/usr/lib/postgresql/*/bin)";
      // An empty OwnDir keeps the destructor from stopping a cluster that never existed. After
      // other failures it stays set, so stop still runs on whatever start left behind.
      OwnDir.clear();
    } else {
      Why = "FAILED: scripts/scores-postgres.sh start ended with status " + std::to_string(status);
    }
  }

  ~TSharedCluster() {
    std::string out;
    if (!OwnDir.empty()) RunScript("stop '" + OwnDir + "' 2>/dev/null", out);
  }
};

TSharedCluster& Shared() {
  static TSharedCluster cluster;
  return cluster;
}

// The URL with its database replaced by `database`.
std::string WithDatabase(const std::string& url, const std::string& database) {
  size_t slash = url.find('/', url.find("://") + 3);
  size_t query = url.find('?');
  std::string tail = query == std::string::npos ? "" : url.substr(query);
  return url.substr(0, slash) + "/" + database + tail;
}

}  // namespace

std::vector<std::string> PostgresQuery(const std::string& url, const std::string& sql) {
  std::vector<std::string> values;
  PGconn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    ADD_FAILURE() << "cannot connect: " << PQerrorMessage(connection);
    // libpq hands out a connection object even when connecting fails, so it is released here too,
    // after its error text has been read.
    PQfinish(connection);
    return values;
  }
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  PGresult* result = PQexec(connection, sql.c_str());
  ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    ADD_FAILURE() << sql << ": " << PQerrorMessage(connection);
  for (int row = 0; status == PGRES_TUPLES_OK && row < PQntuples(result); ++row)
    values.push_back(PQgetvalue(result, row, 0));
  PQclear(result);
  PQfinish(connection);
  return values;
}

std::string FreshPostgresDatabase(const std::string& name, std::string& why) {
  TSharedCluster& cluster = Shared();
  if (cluster.Url.empty()) {
    why = cluster.Why;
    if (why.rfind("FAILED", 0) == 0) ADD_FAILURE() << why;
    return {};
  }
  std::string database = "t_";
  for (char c : name)
    database += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  // PostgreSQL cuts identifiers to 63 bytes and folds unquoted ones to lower case. Doing both here
  // keeps the name in the URL equal to the one created: "Foo/1" gives t_foo_1.
  database = database.substr(0, 63);
  // Sent separately from CREATE because statements in one PQexec string share a transaction, where
  // neither command is allowed.
  PostgresQuery(cluster.Url, "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
  PostgresQuery(cluster.Url, "CREATE DATABASE " + database);
  return WithDatabase(cluster.Url, database);
}

TOwnCluster::TOwnCluster() {
  FDir = (fs::temp_directory_path() / ("tw-pg-own-" + std::to_string(getpid()))).string();
  fs::remove_all(FDir);
  std::string out;
  int status = RunScript("start '" + FDir + "' 2>/dev/null", out);
  if (status == 0) FUrl = out;
  if (status != 0 && status != kPostgresAbsent)
    ADD_FAILURE() << "the script's start ended with status " << status;
}

TOwnCluster::~TOwnCluster() {
  std::string out;
  if (!FUrl.empty()) RunScript("stop '" + FDir + "'", out);
}

bool TOwnCluster::Script(const std::string& command) {
  std::string out;
  return RunScript(command + " '" + FDir + "'", out) == 0;
}
