#pragma once
// The world of the model's tests, made fresh for each test and ended after it:
// a private data folder, what the model uses of the application's services
// made in the application's order (log, base state, data.rs, model), and the
// built data.rs with its tablet tables loaded. No file of the user's is
// loaded and no current device is set. No device proxy: nothing is told to
// Penhost. The process's part (the application object) is
// model_environment.cpp.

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

class ModelWorld {
 public:
  enum class Packs {
    kDataPack,  // the built data.rs open and its tablet tables loaded
    kNone,      // for tests of the user's own files only
  };
  explicit ModelWorld(Packs packs = Packs::kDataPack);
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
  explicit ModelTest(ModelWorld::Packs packs = ModelWorld::Packs::kDataPack) : m_Packs(packs) {}
  void SetUp() override;
  void TearDown() override;
  // Replaces the user's EKeySetting.dt by `text` (no trailing zero) and loads it.
  void WriteStore(const std::string& text);
  // The user's EKeySetting.dt as bytes.
  std::string StoreBytes() const;
  Json::Value StoreJson() const;

 private:
  ModelWorld::Packs m_Packs;
  std::unique_ptr<ModelWorld> m_World;
};

// The test's data folder (in its private data home).
std::filesystem::path DataDirPath();
// The user's Setting.json as JSON (a failed expectation when it cannot be read).
Json::Value ReadSettingFile();

}  // namespace penpanel::testing
