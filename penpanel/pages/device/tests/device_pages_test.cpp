// The device pages as real widgets against the real store in a temporary
// data folder, driven through their named controls, with the bus recorded.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/language.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/disconnected_page.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/widgets/tests/fake_desktop.h"
#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"

#include <QApplication>

#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace penpanel::testing {
namespace {

class DevicePagesTest : public AppTest {
 protected:
  DevicePagesTest() { m_UserFiles["Setting.json"] = R"({"Language": "English"})"; }
  void TearDown() override {
    m_Page.reset();
    m_List.reset();
    PumpEvents();
    AppTest::TearDown();
  }
  void Bus(const char* name, const Json::Value& payload = Json::Value()) {
    CmdMsgParam p;
    p.jsParam = payload;
    PostCmdMsg(QLatin1String(name), p);
    PumpEvents();
  }
  // A connected device; `current` makes it the current one ("DevConnected").
  DeviceInfo AddDevice(const std::string& uuid, const std::string& model, bool current = true,
                       const std::string& name = "Tablet") {
    Json::Value info(Json::objectValue);
    info["UUID"] = uuid;
    info["sDevType"] = model;
    info["sProductName_Abroad"] = name;
    info["maxX"] = 50800;
    info["maxY"] = 31750;
    GetDriverLink().OnNewDevice(info);
    DeviceInfo dev;
    dev.FromJson(info);
    if (current) GetDriverLink().SetCurrentDevice(dev);
    PumpEvents();
    return dev;
  }
  void RemoveDevice(const std::string& uuid) {
    Json::Value p(Json::objectValue);
    p["UUID"] = uuid;
    GetDriverLink().RemoveDev(p);
    PumpEvents();
  }
  ZDevDetailPage* Detail() {
    if (!m_Page) {
      m_Page = std::make_unique<ZDevDetailPage>(Services(), StandInOwner(), nullptr);
      m_Page->SetPagingStepMs(0);
      m_Page->resize(1000, 620);
      m_Page->show();
      PumpEvents();
    }
    return m_Page.get();
  }
  template <class T>
  T* Find(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
  }
  std::vector<ZOptionUI*> AppEntries() {
    std::vector<ZOptionUI*> out;
    for (ZOptionUI* o : Detail()->findChildren<ZOptionUI*>(QStringLiteral("CLabelUI_AppName"))) out.push_back(o);
    return out;
  }
  ZOptionUI* SelectedApp() {
    for (ZOptionUI* o : AppEntries())
      if (o->IsSelected()) return o;
    return nullptr;
  }
  std::unique_ptr<ZDevDetailPage> m_Page;
  std::unique_ptr<ZDevListPage> m_List;
};

TEST_F(DevicePagesTest, DisconnectedPageLinksFollowLanguageAndText) {
  ZDisconnectedPage page(m_Desktop, StandInOwner(), nullptr);
  const char* names[] = {"ZButtonUI_NotRecognize", "ZButtonUI_NoSignal", "ZButtonUI_Contact"};
  for (const char* name : names) {
    ZButton* link = Find<ZButton>(&page, QLatin1String(name));
    ASSERT_TRUE(link) << name;
    EXPECT_EQ(link->width(), GetTextExtent(Translate(link->text), *GetFont(0)).width() + 5) << name;
  }
  const QString languages[] = {QStringLiteral("CN"), QStringLiteral("TCN"), QStringLiteral("English"),
                               QStringLiteral("JP")};
  for (const QString& language : languages) {
    SetLanguage(language);
    for (const char* name : names) {
      m_Desktop.openedUrls.clear();
      QTest::mouseClick(Find<ZButton>(&page, QLatin1String(name)), Qt::LeftButton);
      ASSERT_EQ(m_Desktop.openedUrls.size(), 1) << name;
      const QString url = m_Desktop.openedUrls[0].toString();
      const bool chinese = language == QLatin1String("CN") || language == QLatin1String("TCN");
      EXPECT_EQ(url, HelpLinkUrl(QLatin1String(name), language));
      EXPECT_EQ(url.contains(QLatin1String(".cn/")), chinese) << language.toStdString() << " " << name;
    }
  }
  // Device events leave the page as it was.
  const int children = page.findChildren<QWidget*>().size();
  AddDevice("d1", "NORVI_DEV07");
  Bus("DevDisConnected");
  EXPECT_EQ(page.findChildren<QWidget*>().size(), children);
}

TEST_F(DevicePagesTest, DeviceListCellsCountAndPaging) {
  m_List = std::make_unique<ZDevListPage>(StandInOwner(), nullptr);
  m_List->resize(1000, 620);
  m_List->show();
  auto* count = Find<ZLabelUI>(m_List.get(), QStringLiteral("ZDevListPage_ZLableUI_DevCnt"));
  auto* toggle = Find<ZOptionUI>(m_List.get(), QStringLiteral("ZDevListPage_ZOptionUI_DevScroll"));
  auto* row = Find<ZHBoxUI>(m_List.get(), QStringLiteral("HBoxDevList"));
  ASSERT_TRUE(count && toggle && row);
  Bus("UpDateDevList");
  EXPECT_EQ(m_List->CellCount(), 0);
  EXPECT_FALSE(count->IsVisible());
  EXPECT_FALSE(toggle->IsVisible());

  for (int n = 1; n <= 8; ++n) {
    AddDevice("d" + std::to_string(n), "NORVI_DEV07", n == 1, n == 2 ? "" : "Tablet " + std::to_string(n));
    SCOPED_TRACE(n);
    EXPECT_EQ(m_List->CellCount(), n);
    EXPECT_EQ(count->IsVisible(), n > 3);
    EXPECT_EQ(toggle->IsVisible(), n > 3);
    EXPECT_EQ(count->text, QStringLiteral("(") + Translate(QStringLiteral("共%s台")).replace("%s", QString::number(n)) + ")");
  }
  // A device without a product name shows its model code.
  QStringList names;
  for (ZLabelUI* label : m_List->findChildren<ZLabelUI*>(QStringLiteral("ZDevListPage_ZLableUI_DevName")))
    names << label->text;
  EXPECT_TRUE(names.contains(QStringLiteral("NORVI_DEV07")));

  // Eight cells: the toggle pages forward until the last cell shows, then back.
  m_List->grab();
  row->UpdateLayout();
  const int range = row->GetContentWidth() - row->GetClient()->width();
  ASSERT_GT(range, 2 * kDevRowPage);
  std::vector<int> seen;
  for (int i = 0; i < 5 && (seen.empty() || seen.back() != 0); ++i) {
    QTest::mouseClick(toggle, Qt::LeftButton);
    seen.push_back(row->GetHScrollPos());
    EXPECT_EQ(toggle->IsSelected(), seen.back() != 0);
  }
  EXPECT_EQ(seen, (std::vector<int>{626, 1252, range, 0}));

  // A click on the cell's picture reaches the cell button.
  m_Bus->records.clear();
  ZVBoxUI* cell = nullptr;
  for (ZButton* b : m_List->findChildren<ZButton*>(QStringLiteral("ZDevListPage_ZButtonUI_DevCell")))
    if (b->GetUserString("UUID") == "d1") cell = qobject_cast<ZVBoxUI*>(b->parentWidget()->parentWidget());
  ASSERT_TRUE(cell);
  QWidget* hit = cell->childAt(kDevCellWidth / 2, 80);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->objectName(), "ZDevListPage_ZButtonUI_DevCell");
  QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(cell, QPoint(kDevCellWidth / 2, 80)));
  const auto switches = m_Bus->Of("SwitchDev");
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].param["UUID"].asString(), "d1");

  // Back to one device: the toggle returns to its start and hides.
  for (int n = 8; n >= 2; --n) RemoveDevice("d" + std::to_string(n));
  EXPECT_EQ(m_List->CellCount(), 1);
  EXPECT_FALSE(toggle->IsVisible());
  EXPECT_EQ(row->GetHScrollPos(), 0);
}

TEST_F(DevicePagesTest, DetailPageChoosesTabAndLeftColumnByModel) {
  const struct {
    const char* model;
    int tab;
    bool column;
  } cases[] = {{"NORVI_DEV01", kTabPadA, false}, {"NORVI_DEV02", kTabPadB, false}, {"NORVI_DEV07", kTabShortcut, true},
               {"norvi_dev01", kTabShortcut, true}};
  Detail();
  int i = 0;
  for (const auto& c : cases) {
    AddDevice("m" + std::to_string(i++), c.model);
    SCOPED_TRACE(c.model);
    EXPECT_EQ(Detail()->CurrentTab(), c.tab);
    EXPECT_EQ(Find<ZVBoxUI>(Detail(), "ZDevDetailPage_ZVBoxUI_LeftPanel")->IsVisible(), c.column);
    // Area, then back to the device switch.
    Find<ZOptionUI>(Detail(), "Btn_Area")->SetSelected(true, true);
    EXPECT_EQ(Detail()->CurrentTab(), kTabWorkArea);
    Find<ZOptionUI>(Detail(), "Btn_Dev")->SetSelected(true, true);
    EXPECT_EQ(Detail()->CurrentTab(), c.tab);
  }
  EXPECT_GE(m_Bus->Count("CaptureScreen"), 4);
  EXPECT_GE(m_Bus->Count("ShortcutPage_RelayoutItems"), 4);
  Bus("ShowVKeyBoardMngPage");
  EXPECT_EQ(Detail()->CurrentTab(), kTabVKeyBoard);
  for (int t = 0; t < kTabCount; ++t) EXPECT_TRUE(Detail()->TabPage(t)) << t;
}

TEST_F(DevicePagesTest, ApplicationRowFollowsTheStore) {
  AddDevice("a1", "NORVI_DEV03");
  Detail();
  const int counts[] = {0, 6, 7, 17, 18};
  int added = 0;
  for (int n : counts) {
    for (; added < n; ++added) AddCurrentApp(QStringLiteral("/opt/apps/app%1.exe").arg(added));
    Bus("DevConfigChanged");
    SCOPED_TRACE(n);
    EXPECT_EQ(static_cast<int>(AppEntries().size()), n + 1);
    EXPECT_EQ(Find<ZButton>(Detail(), "ZButtonUI_Left") != nullptr, n > 6);
    EXPECT_EQ(Find<ZButton>(Detail(), "ZButtonUI_Right") != nullptr, n > 6);
    EXPECT_EQ(Find<ZButton>(Detail(), "ZButtonUI_AddApp")->IsVisible(), n < 18);
    ASSERT_TRUE(SelectedApp());
    EXPECT_EQ(SelectedApp()->GetUserString("path"), Translate("所有程序"));
  }
  // Entry names drop ".exe"; paging moves by six entries and stops at the ends.
  EXPECT_EQ(AppEntries()[1]->text, "app0");
  auto* inner = Find<ZHBoxUI>(Detail(), "ZDevDetailPage_ZHBoxUI_Apps");
  Detail()->ScrollAppsRight();
  const int page = inner->GetHScrollPos();
  EXPECT_GT(page, 0);
  Detail()->ScrollAppsRight();
  EXPECT_EQ(inner->GetHScrollPos(), 2 * page);
  Detail()->ScrollAppsLeft();
  Detail()->ScrollAppsLeft();
  Detail()->ScrollAppsLeft();
  EXPECT_EQ(inner->GetHScrollPos(), 0);

  // Selecting an application makes it current; "AppSelect" keeps the row, other reasons rebuild it.
  ZOptionUI* third = AppEntries()[3];
  third->SetSelected(true, true);
  EXPECT_EQ(GetCurrentAppPathOfDlg(GetCurrentAppPathRef()), "/opt/apps/app2.exe");
  PumpEvents();
  EXPECT_EQ(AppEntries()[3], third) << "AppSelect rebuilt the row";
  Bus("ConfigIndexChanged", Json::Value("AppAdd"));
  EXPECT_NE(AppEntries()[3], third);
  ASSERT_TRUE(SelectedApp());
  EXPECT_EQ(SelectedApp()->GetUserString("path"), "/opt/apps/app2.exe") << "the current application stays selected";
}

TEST_F(DevicePagesTest, AddingAndDeletingApplications) {
  AddDevice("a1", "NORVI_DEV03");
  Detail();
  ZAppListDlg* picker = ZAppListDlg::GetInstance(m_Desktop, StandInOwner(), nullptr);
  picker->SetChosenPath(QStringLiteral("/usr/bin/krita"));
  m_Bus->records.clear();
  Bus("ZAppListDlg_OK");
  PumpEvents();
  EXPECT_EQ(m_Bus->Count("AddOneNewApp"), 1);
  EXPECT_EQ(m_Bus->Count("AppListScrollToEnd"), 1);
  ASSERT_TRUE(SelectedApp());
  EXPECT_EQ(SelectedApp()->GetUserString("path"), "/usr/bin/krita");
  EXPECT_FALSE(GetCurrentAppPathRef().isEmpty());
  // The same application again, or nothing chosen: nothing happens.
  m_Bus->records.clear();
  Bus("ZAppListDlg_OK");
  picker->SetChosenPath(QString());
  Bus("ZAppListDlg_OK");
  EXPECT_EQ(m_Bus->Count("AddOneNewApp"), 0);

  auto answer = [&](bool ok) {
    QTimer::singleShot(0, [ok] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<ZMsgDlg*>(w); dlg && dlg->isVisible()) dlg->OnClicked(ok ? dlg->okButton : dlg->cancelButton);
    });
  };
  ZButton* cross = SelectedApp()->findChild<ZButton*>("ZButtonUI_DeleApp");
  ASSERT_TRUE(cross);
  answer(false);
  QTest::mouseClick(cross, Qt::LeftButton);
  PumpEvents();
  QStringList apps;
  GetCurrentApps(apps);
  EXPECT_EQ(apps.size(), 1) << "Cancel keeps the application";
  answer(true);
  QTest::mouseClick(cross, Qt::LeftButton);
  PumpEvents();
  GetCurrentApps(apps);
  EXPECT_TRUE(apps.isEmpty());
  EXPECT_TRUE(GetCurrentAppPathRef().isEmpty());
  ASSERT_TRUE(SelectedApp());
  EXPECT_EQ(SelectedApp()->GetUserString("path"), Translate("所有程序"));
  EXPECT_EQ(AppEntries().size(), 1u);
}

TEST_F(DevicePagesTest, SelectorMarksTheCurrentDeviceAndTipAnnouncesANewOne) {
  AddDevice("s1", "NORVI_DEV07", true, "First");
  Detail();
  auto* selector = Find<ZCombUI>(Detail(), "ZDevDetailPage_ZCombUI_DevList");
  Bus("UpDateDevList");
  EXPECT_FALSE(selector->isEnabled());
  EXPECT_FALSE(selector->normalImage.image) << "one device: no arrow";
  Detail()->HideNewDevTip();
  PumpEvents(600);

  AddDevice("s2", "NORVI_DEV03", false, "Second");
  EXPECT_TRUE(selector->isEnabled());
  EXPECT_TRUE(selector->normalImage.image);
  EXPECT_TRUE(Detail()->IsNewDevTipVisible());
  EXPECT_TRUE(Find<ZLabelUI>(Detail(), "ZLabelUI_NewDevText")->text.endsWith("Second"));
  // A press outside the tip closes it.
  QTest::mouseClick(Find<ZOptionUI>(Detail(), "Btn_Area"), Qt::LeftButton);
  EXPECT_FALSE(Detail()->IsNewDevTipVisible());
  // A burst within half a second shows nothing.
  AddDevice("s3", "NORVI_DEV03", false, "Third");
  EXPECT_FALSE(Detail()->IsNewDevTipVisible());

  // The current device is the second: its mark sits on entry 2, not on the spacer.
  DeviceInfo second;
  GetDeviceInfo("s2", second);
  GetDriverLink().SetCurrentDevice(second);
  PumpEvents();
  auto* entry = selector->GetItem(SelectionMarkIndex(1));
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->findChild<ZOptionUI*>("ZControlUI_DevItemSlectedStatuUI")->IsSelected());
  EXPECT_EQ(selector->text, "Second");
  m_Bus->records.clear();
  emit selector->ItemSelected(selector, SelectionMarkIndex(2));
  const auto switches = m_Bus->Of("SwitchDev");
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].param["UUID"].asString(), "s3");
}

TEST_F(DevicePagesTest, PenListShowsKnownPensAndFollowsPenhost) {
  const QString model = QStringLiteral("NORVI_DEV07");
  for (int id : {2, 5, 7, 253}) AddKnownPen(model, id);
  Detail();
  AddDevice("p1", "NORVI_DEV07");
  auto visiblePens = [&] {
    std::vector<int> ids;
    for (int id = 0; id < kPenEntryCount; ++id)
      if (Find<ZOptionUI>(Detail(), QStringLiteral("ZOptionUI_PenItem_%1").arg(id))->IsVisible()) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(visiblePens(), (std::vector<int>{2, 5, 7, 253})) << "ids above 250 are pens too";
  auto* list = Find<ZVBoxUI>(Detail(), "ZDevDetailPage_ZVBoxUI_PenList");
  EXPECT_EQ(list->height(), 3 * 64) << "three pens visible, the rest scroll";
  EXPECT_TRUE(Find<ZControlUI>(Detail(), "ZDevDetailPage_ZControlUI_HLine_Pen")->IsVisible());

  // Selecting a pen opens the pen tab and makes it current.
  Find<ZOptionUI>(Detail(), "ZOptionUI_PenItem_5")->SetSelected(true, true);
  EXPECT_EQ(Detail()->CurrentTab(), kTabPen);
  EXPECT_EQ(GetCurrentPenId(), 5);
  EXPECT_GE(m_Bus->Count("ReLoadPen"), 1);

  // Penhost reports a new pen: added and selected; another model's pen is ignored.
  Json::Value pen(Json::objectValue);
  pen["UUID"] = "p1";
  pen["PenID"] = 254;
  Find<ZOptionUI>(Detail(), "Btn_Dev")->SetSelected(true, true);
  Bus("PenChanged", pen);
  EXPECT_EQ(visiblePens(), (std::vector<int>{2, 5, 7, 253, 254}));
  EXPECT_TRUE(Find<ZOptionUI>(Detail(), "ZOptionUI_PenItem_254")->IsSelected());
  EXPECT_EQ(Detail()->CurrentTab(), kTabPen);
  AddDevice("p2", "NORVI_DEV03", false);
  pen["UUID"] = "p2";
  pen["PenID"] = 9;
  Bus("PenChanged", pen);
  pen["UUID"] = "p1";
  pen["PenID"] = 300;
  Bus("PenChanged", pen);
  EXPECT_EQ(visiblePens().size(), 5u);
  // A known pen that is not current is chosen again.
  pen["PenID"] = 2;
  Bus("PenChanged", pen);
  EXPECT_TRUE(Find<ZOptionUI>(Detail(), "ZOptionUI_PenItem_2")->IsSelected());
  EXPECT_EQ(GetCurrentPenId(), 2);

  // The remove cross shows on hover; removing a pen selects the first remaining one.
  ZOptionUI* item = Find<ZOptionUI>(Detail(), "ZOptionUI_PenItem_2");
  ZButton* cross = item->findChild<ZButton*>("ZButtonUI_RemovePen");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(item, &enter);
  EXPECT_TRUE(cross->IsVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(item, &leave);
  EXPECT_FALSE(cross->IsVisible());
  for (int id : {2, 5, 7, 253}) Detail()->RemovePen(id);
  EXPECT_EQ(visiblePens(), (std::vector<int>{254}));
  EXPECT_FALSE(Find<ZControlUI>(Detail(), "ZDevDetailPage_ZControlUI_HLine_Pen")->IsVisible());
  ZOptionUI* last = Find<ZOptionUI>(Detail(), "ZOptionUI_PenItem_254");
  QApplication::sendEvent(last, &enter);
  EXPECT_FALSE(last->findChild<ZButton*>("ZButtonUI_RemovePen")->IsVisible()) << "the last pen cannot be removed";
}

TEST_F(DevicePagesTest, TimersAskForBatteryAndKeyGroup) {
  Detail();
  EXPECT_TRUE(Detail()->PowerTimer().isActive());
  EXPECT_EQ(Detail()->PowerTimer().interval(), kPowerFirstMs);
  Detail()->OnTimeOut_PowerQuery();
  EXPECT_EQ(Detail()->PowerTimer().interval(), kPowerRepeatMs);

  AddDevice("k1", "NORVI_DEV03");
  EXPECT_FALSE(Detail()->KeyGroupTimer().isActive()) << "a model without key groups is not asked";
  AddDevice("k2", "NORVI_DEV07");
  EXPECT_TRUE(Detail()->KeyGroupTimer().isActive());
  EXPECT_EQ(Detail()->KeyGroupTimer().interval(), kKeyGroupQueryMs);
  EXPECT_FALSE(IsKeyGroupIndexReceived());
  Detail()->OnTimeOut_QueryKeyGroupIndex();
  EXPECT_TRUE(Detail()->KeyGroupTimer().isActive());
  SetKeyGroupIndexReceived(true);
  Detail()->OnTimeOut_QueryKeyGroupIndex();
  EXPECT_FALSE(Detail()->KeyGroupTimer().isActive());
}

TEST_F(DevicePagesTest, BadDriverNotificationsChangeNothing) {
  AddDevice("b1", "NORVI_DEV07");
  Detail();
  const int tab = Detail()->CurrentTab();
  Json::Value junk(Json::arrayValue);
  junk.append(1);
  for (const char* name : {"ShowEKeysValue", "ShowVKeyBoard", "HKeyDown", "PreciseMode", "PenChanged", "AddOneNewApp"}) {
    Bus(name, junk);
    Bus(name, Json::Value("text"));
    Json::Value unknown(Json::objectValue);
    unknown["UUID"] = "nobody";
    unknown["DevRDCode"] = "  ";
    Bus(name, unknown);
  }
  EXPECT_EQ(Detail()->CurrentTab(), tab);
  // A mapped screen number that names no screen falls back to the first one.
  Json::Value show(Json::objectValue);
  show["DevRDCode"] = "NORVI_DEV07";
  show["AppPath"] = "";
  Bus("ShowEKeysValue", show);
}

}  // namespace
}  // namespace penpanel::testing
