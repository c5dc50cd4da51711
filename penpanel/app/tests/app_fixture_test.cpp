// The application fixture: each test has an application of its own, so what
// one test changes (the process's state and the user's files) the next test
// never sees.

#include "penpanel/app/tests/app_fixture.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_info.h"
#include "penpanel/model/settings.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/widgets/single_windows.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QFile>

namespace penpanel::testing {
namespace {

constexpr const char* kModel = "NORVI_DEV07";

// What the first test found at its start, for the second to compare with.
struct Start {
  bool seen = false;
  QString language;
  uint32_t text = 0;
  size_t keyboards = 0;
  QString dataDir;
};
Start g_First;

class FreshApplication : public AppTest {};

TEST_F(FreshApplication, AFirstTestChangesTheApplicationAndTheUsersFiles) {
  g_First = {true, GetLanguage(), Colors().Text, GetVKeyBoardList(kModel).size(), GetDataDir()};
  SetLanguage(GetLanguage() == QLatin1String("TCN") ? QStringLiteral("Japan") : QStringLiteral("TCN"));
  SetSkinFolder(SkinFolderFor(1));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  ASSERT_NE(Colors().Text, g_First.text);
  DeviceInfo info;
  info.uuid = QStringLiteral("dev-1");
  info.modelCode = kModel;
  SetCurrentDeviceInfo(info);
  AddVKeyBoard(kModel, kVKeyLayoutRing);
  ASSERT_TRUE(SaveVKeyBoardFile());
  ZKeySettingPage::GetInstance(m_Desktop, StandInOwner());
  ASSERT_NE(TheSingleWindows().Find<ZKeySettingPage>(), nullptr);
}

TEST_F(FreshApplication, TheNextTestStartsFromNoneOfIt) {
  if (!g_First.seen) GTEST_SKIP() << "runs after the test before it";
  EXPECT_EQ(GetLanguage(), g_First.language);
  EXPECT_EQ(Colors().Text, g_First.text);
  EXPECT_TRUE(GetCurrentUuid().isEmpty());
  EXPECT_EQ(GetVKeyBoardList(kModel).size(), g_First.keyboards);
  EXPECT_EQ(TheSingleWindows().Find<ZKeySettingPage>(), nullptr);
  // A data folder of its own: the first test's is gone with it.
  EXPECT_NE(GetDataDir(), g_First.dataDir);
  EXPECT_FALSE(QFile::exists(g_First.dataDir));
}

}  // namespace
}  // namespace penpanel::testing
