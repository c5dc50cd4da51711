#pragma once
// The world of the model's tests: one data folder per test program (the data
// folder is fixed for the life of a process), the built data.rs as the
// program's data pack, the application's log and model installed
// (model_environment.cpp), and at the start of each test an empty data folder,
// no express-key document and no current device. No device proxy: nothing is
// told to Penhost.

#include <json/value.h>

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace testing_support {
class TempDir;
}

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace penpanel::testing {

// A test program's data folder (fixed for the life of the process) and what
// the model uses of the application's services, made in the application's
// order, with the built data.rs and its tablet tables loaded.
class ModelWorld {
 public:
  ModelWorld();
  ~ModelWorld();
  ModelWorld(const ModelWorld&) = delete;
  ModelWorld& operator=(const ModelWorld&) = delete;

 private:
  struct Services;
  std::unique_ptr<testing_support::TempDir> m_Home;
  std::unique_ptr<Services> m_Services;
};

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Replaces the user's EKeySetting.dt by `text` (no trailing zero) and loads it.
  void WriteStore(const std::string& text);
  // The user's EKeySetting.dt as bytes.
  std::string StoreBytes() const;
  Json::Value StoreJson() const;
};

std::filesystem::path DataDirPath();
// The user's Setting.json as JSON (a failed expectation when it cannot be read).
Json::Value ReadSettingFile();

}  // namespace penpanel::testing
