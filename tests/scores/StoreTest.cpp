// The stores behind tumblewick-scores: the schema and its version, opening together, the names of
// databases and what may be logged of them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "Backends.h"
#include "Postgres.h"
#include "ScoreStore.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SqliteQuery(const fs::path& file, const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  auto collect = [](void* out, int, char** row, char**) {
    static_cast<std::vector<std::string>*>(out)->push_back(row[0] ? row[0] : "NULL");
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &values, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return values;
}

TScoreRow Row(const std::string& name, int64_t score, int64_t time) {
  TScoreRow row;
  row.NameMik = row.Name = name;
  row.Score = score;
  row.Time = time;
  return row;
}

class StoreTest : public ::testing::TestWithParam<TBackend> {
 protected:
  fs::path Dir;
  std::string PostgresUrl;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("tw-store-" + TestName());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    if (GetParam() == TBackend::Postgres) {
      std::string why;
      PostgresUrl = FreshPostgresDatabase(TestName(), why);
      if (PostgresUrl.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
    }
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string Db() const {
    return GetParam() == TBackend::Postgres ? PostgresUrl : (Dir / "scores.sqlite").string();
  }
  std::vector<std::string> Query(const std::string& sql) {
    return GetParam() == TBackend::Postgres ? PostgresQuery(PostgresUrl, sql)
                                            : SqliteQuery(Dir / "scores.sqlite", sql);
  }
};

TEST_P(StoreTest, SchemaVersionIsWrittenOnceRowsOutliveAReopenAndANewerVersionIsRefused) {
  {
    auto store = OpenStore(Db());
    store->AddToken("T1", 100, 700);
    ASSERT_TRUE(store->RedeemAndStore("T1", Row("kept", 42, 200)));
  }
  auto store = OpenStore(Db());
  ASSERT_EQ(store->Best("", 10).size(), 1u);
  EXPECT_EQ(store->Best("", 10)[0].Name, "kept");
  EXPECT_EQ(Query("SELECT version FROM schema_version"), std::vector<std::string>{"2"});
  store.reset();

  Query("UPDATE schema_version SET version = 3");
  try {
    OpenStore(Db());
    ADD_FAILURE() << "a database of a newer schema was opened";
  } catch (const EStoreError& error) {
    EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Query("SELECT count(*) FROM scores"), std::vector<std::string>{"1"});
}

// Processes starting together on a new database: one creates the tables, the others find them.
TEST_P(StoreTest, StoresOpenedTogetherMigrateOnce) {
  std::vector<std::thread> openers;
  std::atomic<int> opened{0};
  for (int i = 0; i < 4; ++i)
    openers.emplace_back([&] {
      try {
        OpenStore(Db());
        ++opened;
      } catch (const EStoreError& error) {
        ADD_FAILURE() << error.what();
      }
    });
  for (std::thread& opener : openers) opener.join();
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(Query("SELECT count(*) FROM schema_version"), std::vector<std::string>{"1"});
}

// A database of version 1 kept each row's client address: the migration drops it and keeps the rows.
TEST_P(StoreTest, AVersionOneDatabaseLosesTheClientAddressesAndKeepsItsRows) {
  {
    auto store = OpenStore(Db());
    store->AddToken("T1", 100, 700);
    ASSERT_TRUE(store->RedeemAndStore("T1", Row("kept", 42, 200)));
  }
  Query("ALTER TABLE scores ADD COLUMN client_address TEXT NOT NULL DEFAULT '10.0.0.1'");
  Query("UPDATE schema_version SET version = 1");
  auto store = OpenStore(Db());
  ASSERT_EQ(store->Best("", 10).size(), 1u);
  EXPECT_EQ(store->Best("", 10)[0].Score, 42);
  EXPECT_EQ(Query("SELECT version FROM schema_version"), std::vector<std::string>{"2"});
  const std::string columns =
      GetParam() == TBackend::Postgres
          ? "SELECT count(*) FROM information_schema.columns WHERE table_name = 'scores' AND "
            "column_name = 'client_address'"
          : "SELECT count(*) FROM pragma_table_info('scores') WHERE name = 'client_address'";
  EXPECT_EQ(Query(columns), std::vector<std::string>{"0"});
  // The one place an address is written, the per-minute counts, forgets the past minutes.
  EXPECT_TRUE(store->CountRequest("10.0.0.9", TRequestKind::Version, 50, 5));
  store->ForgetCounts(51);
  EXPECT_EQ(Query("SELECT count(*) FROM request_counts"), std::vector<std::string>{"0"});
}

TEST_P(StoreTest, ATokenIsRedeemedOnceAndOnlyBeforeItExpires) {
  auto store = OpenStore(Db());
  store->AddToken("A", 1000, 1600);
  store->AddToken("B", 1000, 1600);
  EXPECT_FALSE(store->RedeemAndStore("A", Row("late", 1, 1600)));
  EXPECT_TRUE(store->RedeemAndStore("B", Row("in time", 2, 1599)));
  EXPECT_FALSE(store->RedeemAndStore("B", Row("again", 3, 1599)));
  EXPECT_FALSE(store->RedeemAndStore("C", Row("never issued", 4, 1000)));
  ASSERT_EQ(store->Best("", 10).size(), 1u);
  EXPECT_EQ(store->Best("", 10)[0].Name, "in time");
  // The next token issued forgets the expired ones.
  store->AddToken("D", 1600, 2200);
  EXPECT_EQ(Query("SELECT token FROM tokens ORDER BY token"), std::vector<std::string>{"D"});
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         BackendName);

// A file of the first server, made before the schema had a version: taken over with its rows.
TEST(SqliteStore, AFileFromBeforeTheVersionTableIsTakenOver) {
  fs::path dir = fs::temp_directory_path() / ("tw-store-unversioned-" + std::to_string(::getpid()) + "");
  fs::remove_all(dir);
  fs::create_directories(dir);
  SqliteQuery(
      dir / "scores.sqlite",
      "CREATE TABLE tokens (token TEXT PRIMARY KEY, expires_at INTEGER NOT NULL, used_at INTEGER);"
      "CREATE TABLE scores (id INTEGER PRIMARY KEY, name_mik BLOB NOT NULL, name TEXT NOT NULL,"
      " country_mik BLOB NOT NULL, country TEXT NOT NULL, score INTEGER NOT NULL,"
      " submitted_at INTEGER NOT NULL, client_address TEXT NOT NULL);"
      "CREATE TABLE request_counts (address TEXT NOT NULL, kind INTEGER NOT NULL, minute INTEGER NOT NULL,"
      " count INTEGER NOT NULL, PRIMARY KEY (address, kind, minute));"
      "INSERT INTO scores VALUES (1, 'old', 'old', '', '', 77, 5, '10.0.0.1');");
  auto store = OpenSqliteStore((dir / "scores.sqlite").string());
  auto rows = store->Best("", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "old");
  EXPECT_EQ(rows[0].Score, 77);
  EXPECT_EQ(SqliteQuery(dir / "scores.sqlite", "SELECT version FROM schema_version"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(SqliteQuery(dir / "scores.sqlite", "SELECT count(*) FROM pragma_table_info('scores')"),
            std::vector<std::string>{"7"})
      << "the client address is dropped";
  store.reset();
  fs::remove_all(dir);
}

TEST(StoreNames, RedactedDbHidesEveryPassword) {
  struct {
    const char* Db;
    const char* Shown;
  } cases[] = {
      {"scores.sqlite", "scores.sqlite"},
      {"/var/lib/a:b@c.sqlite", "/var/lib/a:b@c.sqlite"},
      {"postgresql://tw:s3cret@db.example:5432/scores", "postgresql://tw:***@db.example:5432/scores"},
      {"postgres://tw:s3cret@127.0.0.1/scores?sslmode=require",
       "postgres://tw:***@127.0.0.1/scores?sslmode=require"},
      {"postgresql://tw@db/scores", "postgresql://tw@db/scores"},
      {"postgresql://db/scores?user=tw&password=s3cret&sslmode=disable",
       "postgresql://db/scores?user=tw&password=***&sslmode=disable"},
      {"postgresql://tw:se/cr@et@db/scores", "postgresql://tw:***@db/scores"},
      {"postgresql://db/scores?password=s3cret", "postgresql://db/scores?password=***"},
      {"mysql://root:s3cret@db/x", "mysql://root:***@db/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactedDb(c.Db), c.Shown) << c.Db;
}

TEST(StoreNames, UrlsSelectTheStoreAndUnknownOnesAreRefused) {
  EXPECT_TRUE(IsPostgresUrl("postgresql://h/d"));
  EXPECT_TRUE(IsPostgresUrl("postgres://h/d"));
  EXPECT_FALSE(IsPostgresUrl("postgresql.sqlite"));
  EXPECT_FALSE(IsPostgresUrl("file://x"));
  fs::path dir = fs::temp_directory_path() / ("tw-store-urls-" + std::to_string(::getpid()) + "");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  try {
    OpenStore("mysql://root:s3cret@db/x");
    ADD_FAILURE() << "a MySQL URL was opened";
  } catch (const EStoreError& error) {
    EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "the URL was taken for a file name";
  fs::current_path(before);
  fs::remove_all(dir);
}

TEST(PostgresStore, AMalformedUrlIsRefusedAtOnceWithoutQuotingIt) {
  const char* urls[] = {"postgresql://tw:s3cret@127.0.0.1:port/scores",
                        "postgresql://tw:s3cret%zz@127.0.0.1/scores",
                        "postgresql://tw:s3cret@127.0.0.1/scores?nosuchoption=1"};
  for (const char* url : urls) {
    try {
      OpenPostgresStore(url);
      ADD_FAILURE() << "opened " << url;
    } catch (const EStoreUnreachable& error) {
      ADD_FAILURE() << "taken for unreachable, and waited for: " << error.what();
    } catch (const EStoreError& error) {
      EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
    }
  }
}

// Nothing listens on port 1: unreachable, worth waiting for, and the password stays out of the message.
TEST(PostgresStore, NoServerIsUnreachableAndTheMessageHoldsNoPassword) {
  try {
    OpenPostgresStore("postgresql://tw:s3cret@127.0.0.1:1/scores");
    ADD_FAILURE() << "opened without a server";
  } catch (const EStoreUnreachable& error) {
    EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
  }
}

}  // namespace
