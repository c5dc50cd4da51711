// The device settings pop-ups' and the guide's arithmetic and tables.

#include "penpanel/pages/devsettings/dev_settings_logic.h"

#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

TEST(DevSettingsLogic, FirmwareTextTakesTheCodeAfterTheFirstSeparator) {
  struct Case {
    const char* rd;
    const char* ver;
    const char* text;
  } cases[] = {
      {"NORVI_DEV07_20230301", "1.2", "FW:DEV07_20230301_1.2"},
      {"DEV07", "1.2", "FW:DEV07_1.2"},
      {"NORVI_DEV07", "", "FW:DEV07_"},
      {"", "", "FW:_"},
      {"_X", "v", "FW:X_v"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirmwareText("FW:", c.rd, c.ver).toStdString(), c.text) << c.rd;
}

TEST(DevSettingsLogic, MouseSpeedAndSliderRoundTripAtEveryPosition) {
  for (int v = kMouseSliderMin; v <= kMouseSliderMax; ++v)
    ASSERT_EQ(MouseSliderFromSpeed(MouseSpeedFromSlider(v)), v) << v;
  EXPECT_EQ(MouseSliderFromSpeed(0.5f), 150);
  EXPECT_FLOAT_EQ(MouseSpeedFromSlider(75), 0.25f);
  // Out of range and broken stored values stay on the slider.
  EXPECT_EQ(MouseSliderFromSpeed(-1.0f), 0);
  EXPECT_EQ(MouseSliderFromSpeed(7.0f), 300);
  EXPECT_EQ(MouseSliderFromSpeed(std::numeric_limits<float>::quiet_NaN()), 0);
  // A slider without a span divides by one.
  EXPECT_FLOAT_EQ(MouseSpeedFromSlider(3, 3, 3), 0.0f);
}

TEST(DevSettingsLogic, SleepLabels) {
  const char* labels[] = {"无", "15mins", "30mins", "1hr", "1.5hr"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DormantLabel(i), QString::fromUtf8(labels[i]));
  EXPECT_TRUE(DormantLabel(-1).isEmpty());
  EXPECT_TRUE(DormantLabel(5).isEmpty());
}

TEST(DevSettingsLogic, RowsFollowModelAndCapabilities) {
  sTabletCfg none;
  sTabletCfg all;
  all.LCD = all.Dormant = all.mouseModel = all.EnablePressKeyView = true;
  struct Case {
    const char* model;
    uint32_t caps;
    const sTabletCfg* cfg;
    bool calibration, pen, tilt, pkv, mouse, lcd, dormant, pref;
  } cases[] = {
      {"NORVI_DEV01", 0, &none, false, false, true, false, false, false, false, false},
      {"NORVI_DEV02", 0, &all, false, false, true, true, true, true, true, true},
      {"NORVI_DEV03", 0, &none, false, true, false, false, false, false, false, false},
      {"NORVI_DEV04", 0, &none, false, true, false, false, false, false, false, false},
      {"NORVI_DEV06", 0, &none, false, true, false, false, false, false, false, false},
      {"norvi_dev03", 0, &none, false, true, true, false, false, false, false, false},
      {"NORVI_M16", kCapMonitor | kCapOSD, &all, true, true, true, true, true, true, true, true},
      {"NORVI_M16", kCapOSD, &none, false, true, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const DevSettingRows r = ComputeDevSettingRows(c.model, c.caps, *c.cfg);
    EXPECT_EQ(r.calibration, c.calibration) << c.model;
    EXPECT_EQ(r.pen, c.pen) << c.model;
    EXPECT_EQ(r.tilt, c.tilt) << c.model;
    EXPECT_EQ(r.pressKeyView, c.pkv) << c.model;
    EXPECT_EQ(r.gameMode, c.mouse) << c.model;
    EXPECT_EQ(r.mouseMode, c.mouse) << c.model;
    EXPECT_EQ(r.lcd, c.lcd) << c.model;
    EXPECT_EQ(r.dormant, c.dormant) << c.model;
    EXPECT_EQ(r.Preference(), c.pref) << c.model;
  }
}

TEST(DevSettingsLogic, ExportExtensionRule) {
  struct Case {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"/home/u/backup", "/home/u/backup.ek"},
      {"/home/u/backup.txt", "/home/u/backup.ek"},
      {"/home/u/backup.EK", "/home/u/backup.EK"},
      {"/home/u/backup.eK", "/home/u/backup.eK"},
      {"/home/u.d/backup", "/home/u.d/backup.ek"},
      {"C:\\u.d\\backup", "C:\\u.d\\backup.ek"},
      {"/home/u/backup.", "/home/u/backup.ek"},
      {"/home/u/a.b.json", "/home/u/a.b.ek"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupExportPath(c.chosen).toStdString(), c.path) << c.chosen;
}

TEST(DevSettingsLogic, BackupFileChecks) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":{},"VKList":[]})", true},
      {R"({"RDCode":" norvi_dev07 ","EKeyCfg":{"a":1}})", true},
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":{},"VKList":null})", true},
      {R"({"RDCode":"NORVI_DEV03","EKeyCfg":{}})", false},
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":"x"})", false},
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":[]})", false},
      {R"({"RDCode":"NORVI_DEV07"})", false},
      {R"({"RDCode":7,"EKeyCfg":{}})", false},
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":{},"VKList":"all"})", false},
      {R"({"RDCode":"NORVI_DEV07","EKeyCfg":{},"VKList":{}})", false},
      {R"(["RDCode"])", false},
      {"{\"RDCode\":\"NORVI_DEV07\",\"EKeyCfg\":{", false},
      {"", false},
  };
  for (const Case& c : cases) {
    QString why;
    EXPECT_EQ(CheckBackupFile(QByteArray(c.text), "NORVI_DEV07", &why), c.ok) << c.text;
    EXPECT_EQ(why.isEmpty(), c.ok) << c.text;
  }
  // Without a current device nothing is imported.
  EXPECT_FALSE(CheckBackupFile(QByteArray(R"({"RDCode":"","EKeyCfg":{}})"), ""));
}

TEST(DevSettingsLogic, GuideStepsChainToTheLast) {
  const std::vector<GuideStep>& steps = GuideSteps();
  ASSERT_EQ(steps.size(), 5u);
  const char* names[] = {"VKeyboard", "ShortKeySetting", "DevBackup", "AppSetting", "DevSetting"};
  const char* gifs[] = {"vkboard.gif", "shortkeysetting.gif", "backup.gif", "appsetting.gif", "devsetting.gif"};
  const size_t lines[] = {2, 2, 1, 1, 1};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_STREQ(steps[i].name, names[i]);
    EXPECT_STREQ(steps[i].gif, gifs[i]);
    EXPECT_EQ(steps[i].lines.size(), lines[i]);
    EXPECT_STREQ(steps[i].next, i + 1 < steps.size() ? names[i + 1] : "");
    EXPECT_EQ(FindGuideStep(names[i]), &steps[i]);
  }
  EXPECT_EQ(FindGuideStep("Nothing"), nullptr);
  EXPECT_EQ(GuideGifFolder("CN"), "skin/gif_win/cn/");
  EXPECT_EQ(GuideGifFolder("TCN"), "skin/gif_win/cn/");
  for (const char* lang : {"EN", "JP", "cn", ""}) EXPECT_EQ(GuideGifFolder(lang), "skin/gif_win/en/") << lang;
}

TEST(DevSettingsLogic, GuideDescriptionGrowsOneLinePerStarted480Pixels) {
  EXPECT_EQ(GuideDescHeight(100, 18, 20), 28);
  EXPECT_EQ(GuideDescHeight(479, 18, 20), 28);
  EXPECT_EQ(GuideDescHeight(480, 18, 20), 46);
  EXPECT_EQ(GuideDescHeight(1000, 18, 20), 64);
  EXPECT_EQ(GuideDescHeight(10, 5, 20), 20);
}

}  // namespace
}  // namespace penpanel
