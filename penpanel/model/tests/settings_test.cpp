#include "penpanel/base/base_state.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/settings.h"

#include "penpanel/model/panel_model.h"
#include "penpanel/model/tests/model_fixture.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace penpanel {
namespace {

// The data folder is fixed for the life of the process: one per test program.
class DataHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Home = std::make_unique<testing_support::TempDir>();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home->path().string()));
    m_Services = std::make_unique<Services>();
  }
  void TearDown() override {
    m_Services.reset();
    m_Home.reset();
  }

 private:
  std::unique_ptr<testing_support::TempDir> m_Home;
  // What the settings use, in the application's order.
  struct Services {
    InstalledLogFile log;
    InstalledBaseState state;
    InstalledModel model;
  };
  std::unique_ptr<Services> m_Services;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new DataHomeEnvironment);

using testing::ReadSettingFile;

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(GetSettingFilePath());
    LoadSettings();
  }
};

TEST_F(Settings, HotKeyDefaultsAndStoredValues) {
  EXPECT_FALSE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({false, true, true, false, 84}));
  EXPECT_FALSE(GetChangeScrHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(key, 72);
  SetShowWndHotKey(true, false, true, false, 65);
  const Json::Value file = ReadSettingFile();
  EXPECT_EQ(file["HotKey"].getMemberNames().size(), 5u);
  EXPECT_EQ(file["HotKey"]["Key"].asInt(), 65);
  ASSERT_TRUE(LoadSettings());
  EXPECT_TRUE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({true, false, true, false, 65}));
}

TEST_F(Settings, TypeRulesOfTheFile) {
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"HotKey":{"Ctrl":false,"Shift":true},"RecvAdviseMsg":0,"EnableInject":0,"EnableFeedback":false,
             "IsFirstInstall":0,"Skin":"dark","Language":7,"Other":"kept"})");
  f.close();
  ASSERT_TRUE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));  // no "Key": missing
  EXPECT_TRUE(ctrl);
  EXPECT_TRUE(IsRecvAdviseMsg());   // a number is not a boolean here
  EXPECT_FALSE(IsEnableInject());   // while here it counts
  EXPECT_FALSE(IsEnableFeedback());
  EXPECT_FALSE(IsFirstInstall());
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_EQ(GetSettingLanguage(), "");
  EXPECT_EQ(SkinFolderFor(0), "skin/UI_light/");
  EXPECT_EQ(SkinFolderFor(2), "skin/UI/");
  SetSkin(1);
  EXPECT_EQ(ReadSettingFile()["Other"].asString(), "kept");
}

TEST_F(Settings, DamagedFileGivesDefaultsAndIsReplacedWhole) {
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"Skin\":1,");
  f.close();
  EXPECT_FALSE(LoadSettings());
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_TRUE(IsEnableDeletAppTip());
  SetAutoInstallUpdate(true);
  const Json::Value file = ReadSettingFile();
  EXPECT_EQ(file.getMemberNames(), std::vector<std::string>{"AutoInstallUpdate"});
}

TEST_F(Settings, FileIsWrittenInTheStyledForm) {
  SetShowWndHotKey(false, true, true, false, 84);
  SetSkin(1);
  SetSettingLanguage("zh_CN");
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(),
            "{\n"
            "   \"HotKey\" : {\n"
            "      \"Alt\" : true,\n"
            "      \"Ctrl\" : true,\n"
            "      \"Key\" : 84,\n"
            "      \"Shift\" : false,\n"
            "      \"Win\" : false\n"
            "   },\n"
            "   \"Language\" : \"zh_CN\",\n"
            "   \"Skin\" : 1\n"
            "}\n");
}

}  // namespace
}  // namespace penpanel
