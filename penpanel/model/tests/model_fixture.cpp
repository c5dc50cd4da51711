/*
 * Builds and ends one test's world and reads back the files the code under test wrote. A fresh
 * temporary data home is set in the environment before the services start; the data pack and its
 * tables follow when asked for. The store helpers read the real file, so a test sees the bytes on
 * disk and not the model's document.
 */
#include "penpanel/model/tests/model_fixture.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/model/settings.h"

#include <QFile>

#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace penpanel::testing {

// Members are made from top to bottom and ended in reverse, so the model goes first, while the log
// still stands.
struct ModelWorld::Services {
  InstalledLogFile log;
  InstalledBaseState state;
  InstalledDataPack dataPack;
  InstalledModel model;
};

ModelWorld::ModelWorld(Packs packs) : m_Home(std::make_unique<testing_support::TempDir>()) {
  // The folders fix the data folder at its first use: the new home comes first.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home->path().string()));
  m_Services = std::make_unique<Services>();
  if (packs == Packs::kDataPack) {
    TheDataPack().Open(QString::fromStdString(testing_support::BinPath(kDataPackFile).string()));
    LoadTabletCfgFile();
    LoadTabletLayoutFile();
  }
}

// Defaulted here, where both held types are complete; the services end before the temporary folder
// goes.
ModelWorld::~ModelWorld() = default;

std::filesystem::path DataDirPath() { return GetDataDir().toStdString(); }

void ModelTest::SetUp() { m_World = std::make_unique<ModelWorld>(m_Packs); }

void ModelTest::TearDown() { m_World.reset(); }

void ModelTest::WriteStore(const std::string& text) {
  std::filesystem::create_directories(DataDirPath());
  // The unnamed stream closes at the end of this statement, so the text is written out before the
  // load reads it.
  std::ofstream(DataDirPath() / kEKeySettingFile, std::ios::binary) << text;
  ASSERT_TRUE(LoadEKeySetting());
}

std::string ModelTest::StoreBytes() const {
  std::ifstream in(DataDirPath() / kEKeySettingFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Json::Value ModelTest::StoreJson() const {
  std::string text = StoreBytes();
  // The store ends its text with one zero byte, which is not part of the JSON.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  Json::Value v;
  foundation::json::Parse(text, v);
  return v;
}

Json::Value ReadSettingFile() {
  QFile f(GetSettingFilePath());
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(f.readAll().toStdString(), v));
  return v;
}

}  // namespace penpanel::testing
