// The two stores the score server's tests run on, and the names that keep their files and databases
// apart.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

enum class TBackend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<TBackend>& info) {
  return info.param == TBackend::Sqlite ? "SQLite" : "PostgreSQL";
}

// The running test's name, fit for a file or a database name.
inline std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
