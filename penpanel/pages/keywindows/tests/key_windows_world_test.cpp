// The key windows in the running Penpanel with the real penhost and a
// simulated tablet: the value overlay and the key view show the device's
// functions, the picker lists the user's running programs; and a screenshot
// of every window in both skins. The dial indicator's click is tested in
// dial_indicator_world_test.cpp.

#include "penpanel/app/tests/panel_world.h"

#include "foundation/json_helpers.h"
#include "protocol/driver_link.h"
#include "penpanel/app/main_window.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/language.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/pages/keywindows/dial_ui.h"
#include "penpanel/pages/keywindows/key_view_wnd.h"
#include "penpanel/pages/keywindows/key_window_math.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"
#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/tests/window_flags.h"
#include "tests/support/child_process.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <iterator>

namespace penpanel::testing {
namespace {

namespace fj = foundation::json;

constexpr const char* kModel = "NORVI_DEV07";
constexpr const char* kTwoDials = "NORVI_DEV15";

sKeyFunc Combo(uint16_t mask, int key) {
  sKeyFunc f;
  f.EKFunc = kFuncCombo;
  f.CombKeyMask = mask;
  f.Keys = {key};
  return f;
}

QStringList LabelTexts(QWidget* parent) {
  QStringList texts;
  for (ZLabelUI* label : parent->findChildren<ZLabelUI*>()) texts << label->text;
  return texts;
}

class KeyWindowsWorld : public PanelWorld {
 protected:

  // The device's configuration for all applications, changed and saved as a page saves it.
  void Configure(const QString& model, const std::function<void(TabFuncCfg&)>& change) {
    TabFuncCfg cfg;
    ASSERT_TRUE(LoadTabFuncCfgOf(model, QString(), cfg));
    change(cfg);
    const int changes = m_Bus->Count(msg::UIConfigChanged);
    ASSERT_TRUE(SaveTabFuncCfgOf(model, QString(), cfg));
    PostUIConfigChanged(true);
    ASSERT_TRUE(WaitBus(msg::UIConfigChanged, changes + 1));
    ASSERT_TRUE(DriverCaughtUp()) << DriverLog();
  }

  static void Bus(const char* name, const Json::Value& payload = Json::Value()) {
    CmdMsgParam param;
    param.jsParam = payload;
    DispatchCmdMsg(QString::fromLatin1(name), param);
    PumpEvents();
  }
};

// First in the program: Penhost reads a second model reliably only in a fresh world.
TEST_F(KeyWindowsWorld, ValueOverlayOpensFromTheDeviceAndShowsItsFunctions) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  // Key 0 shows the key values; key 1 gets no label; key 2 Ctrl+A.
  ASSERT_NO_FATAL_FAILURE(Configure(kModel, [](TabFuncCfg& cfg) {
    sKeyFunc show;
    show.EKFunc = kFuncShowWnd;
    show.ShowFunc = 2;
    cfg.SetKeyFuncByName("HKey0", show);
    sKeyFunc none;
    none.EKFunc = 0x40000000;
    cfg.SetKeyFuncByName("HKey1", none);
    cfg.SetKeyFuncByName("HKey2", Combo(kModCtrl, 'A'));
    cfg.TabFuncOpts |= 0x1;
  }));
  ASSERT_TRUE(PenReady()) << DriverLog();
  // One press: a second would hide the overlay again.
  ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::Existing();
  ASSERT_TRUE(overlay);
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitBus("ShowEKeysValue")) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return overlay->isVisible(); })) << DriverLog();
  EXPECT_EQ(overlay->ModelCode(), kModel);
  EXPECT_EQ(overlay->size(), QSize(1920, 1080));  // the simulated desktop's screen
  EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(overlay->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(overlay->windowFlags(), penpanel_test::kDialogOwnFlags | penpanel_test::kAboveFlags);
  PumpEvents();

  TabletLayout layout;
  QString model = kModel;
  ASSERT_TRUE(GetTabletLayoutRec(model, layout));
  std::vector<KeyValueLabel> labels = overlay->CurrentLabels();
  ASSERT_EQ(labels.size(), layout.hkeys.size() - 1 + layout.mkeys.size()) << "key 1 has no label";
  QStringList texts;
  for (const KeyValueLabel& l : labels) texts << l.text;
  EXPECT_EQ(texts[0], QStringLiteral("显示键值视图"));
  EXPECT_EQ(texts[1], QStringLiteral("Ctrl+A"));
  for (const KeyValueLabel& l : labels) EXPECT_LE(l.textRect.right - l.textRect.left, kLabelMaxWidth) << l.text.toStdString();
  // Functions are read at every paint: a change shows without a refresh.
  ASSERT_NO_FATAL_FAILURE(Configure(kModel, [](TabFuncCfg& cfg) { cfg.SetKeyFuncByName("HKey2", Combo(kModShift, 'B')); }));
  EXPECT_EQ(overlay->CurrentLabels()[1].text, QStringLiteral("Shift+B"));
  // Two columns of keys: no text covers a key or another text, and all stay on the canvas.
  labels = overlay->CurrentLabels();
  const QSize canvas = overlay->Canvas()->size();
  const QPoint at((canvas.width() - layout.width) / 2, (canvas.height() - layout.height) / 2);
  std::vector<LayoutRect> keys;
  for (const LayoutKey& key : layout.hkeys) keys.push_back(key.rect);
  for (const LayoutKey& key : layout.mkeys) keys.push_back(key.rect);
  for (LayoutRect& key : keys) key = {key.left + at.x(), key.top + at.y(), key.right + at.x(), key.bottom + at.y()};
  for (size_t a = 0; a < labels.size(); ++a) {
    const LayoutRect& r = labels[a].textRect;
    const std::string text = labels[a].text.toStdString();
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= canvas.width() && r.bottom <= canvas.height()) << text;
    for (const LayoutRect& key : keys) EXPECT_FALSE(RectsOverlap(r, key)) << text << " covers the key at " << key.left;
    for (size_t b = a + 1; b < labels.size(); ++b)
      EXPECT_FALSE(RectsOverlap(r, labels[b].textRect)) << text << " runs into " << labels[b].text.toStdString();
  }
  EXPECT_TRUE(Shoot(overlay, "keywindows_value_overlay_light"));

  // The same key again hides it; a disconnection hides it too.
  const int notices = m_Bus->Count("ShowEKeysValue");
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitBus("ShowEKeysValue", notices + 1));
  EXPECT_FALSE(overlay->isVisible());
  overlay->ShowEKeyValue(0, 0, 999, 699, kModel, QString());
  ASSERT_TRUE(overlay->isVisible());
  ASSERT_TRUE(UnplugTablet());
  EXPECT_TRUE(PumpUntil([&] { return !overlay->isVisible(); }));
}

TEST_F(KeyWindowsWorld, KeyViewShowsTheAssignmentsHighlightsThePressedKeyAndHides) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ASSERT_NO_FATAL_FAILURE(Configure(kModel, [](TabFuncCfg& cfg) {
    cfg.SetKeyFuncByName("HKey2", Combo(kModCtrl | kModAlt, 'K'));
    sKeyFunc hidden;
    hidden.EKFunc = 0x20000;
    cfg.SetKeyFuncByName("HKey3", hidden);
  }));
  ZKeyViewWnd* view = ZKeyViewWnd::GetInstance();
  view->ShowKeyView(GetCurrentUuid(), QString(), 2);
  ASSERT_TRUE(view->isVisible());
  TabletLayout layout;
  QString model = kModel;
  ASSERT_TRUE(GetTabletLayoutRec(model, layout));
  const LayoutRect box = KeyViewKeyBox(layout);
  // Two columns of keys: wider than the one-column width, so the left column's labels have room.
  EXPECT_GT(view->width(), kKeyViewWidth);
  EXPECT_EQ(view->width(), PlanKeyView(layout, kModel, QString()).window.width());
  EXPECT_EQ(view->height(), box.bottom - box.top + 81);
  EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(view->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(view->windowFlags(), penpanel_test::kAboveFlags | Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(LabelTexts(view->Content()).contains(QStringLiteral("Ctrl+Alt+K")));
  auto* pressed = view->findChild<ZOptionUI*>("ZVKeyBoardWnd_ZOptionUI_HKeyItem_2");
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(pressed->IsSelected());
  EXPECT_FALSE(view->findChild<ZOptionUI*>("ZVKeyBoardWnd_ZOptionUI_HKeyItem_3")) << "0x20000 gets no item";
  EXPECT_TRUE(view->findChild<ZOptionUI*>("ZVKeyBoardWnd_ZOptionUI_MKeyItem_0"));
  EXPECT_TRUE(Shoot(view, "keywindows_key_view_light"));

  // Another key moves the highlight; the time-out hides an unpinned view.
  view->ShowKeyView(GetCurrentUuid(), QString(), 0);
  EXPECT_TRUE(view->findChild<ZOptionUI*>("ZVKeyBoardWnd_ZOptionUI_HKeyItem_0")->IsSelected());
  EXPECT_FALSE(view->findChild<ZOptionUI*>("ZVKeyBoardWnd_ZOptionUI_HKeyItem_2")->IsSelected());
  EXPECT_TRUE(view->HideTimer().isActive());
  view->OnTimeOut();
  EXPECT_FALSE(view->isVisible());
  // Pinned, the time-out leaves it shown.
  view->ShowKeyView(GetCurrentUuid(), QString(), 0);
  view->findChild<ZOptionUI*>("ZKeyViewWnd_ZBUttonUI_Fixed")->SetSelected(true, true);
  view->OnTimeOut();
  EXPECT_TRUE(view->isVisible());
  // Closed by its button where the user left it: the next view opens there.
  view->move(300, 200);
  view->OnClicked(view->findChild<ZButton*>("ZKeyViewWnd_ZBUttonUI_Close"));
  EXPECT_FALSE(view->isVisible());
  // A change while hidden shows at the next view.
  ASSERT_NO_FATAL_FAILURE(Configure(kModel, [](TabFuncCfg& cfg) { cfg.SetKeyFuncByName("HKey2", Combo(kModShift, 'P')); }));
  view->ShowKeyView(GetCurrentUuid(), QString(), 2);
  EXPECT_EQ(view->pos(), QPoint(300, 200));
  EXPECT_TRUE(LabelTexts(view->Content()).contains(QStringLiteral("Shift+P")));
  ASSERT_TRUE(UnplugTablet());
  EXPECT_FALSE(view->isVisible());
}

TEST_F(KeyWindowsWorld, PickerListsTheUsersProgramsAndAnswersOnTheBus) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ASSERT_TRUE(ShowDevicePage());  // where the picker is opened from
  testing_support::ChildProcess sleeper("/bin/sleep", {"60"});
  ZAppListDlg* picker = ZAppListDlg::GetInstance(m_Desktop, *Window(), Window());
  picker->ShowDlg();
  ASSERT_TRUE(picker->isVisible());
  QStringList paths;
  ZButton* sleepItem = nullptr;
  for (ZButton* item : picker->findChildren<ZButton*>("ButtonUI_AppItem")) {
    const QString path = item->GetUserString(QStringLiteral("path"));
    paths << path;
    if (path.endsWith(QLatin1String("/sleep"))) sleepItem = item;
  }
  ASSERT_TRUE(sleepItem) << paths.join(' ').toStdString();
  EXPECT_EQ(sleepItem->text, QStringLiteral("sleep"));
  for (const QString& path : paths)
    EXPECT_FALSE(path.startsWith(GetAppDirPath() + '/')) << "the suite's own program listed: " << path.toStdString();
  EXPECT_EQ(paths.removeDuplicates(), 0);
  EXPECT_TRUE(Shoot(picker, "keywindows_app_picker_light"));
  int at = 0;
  ASSERT_TRUE(picker->ListBox()->GetChildPos(sleepItem, at));
  picker->ListBox()->SetVScrollPos(at);
  picker->ListBox()->UpdateLayout();

  // A click chooses at once, synchronously on the bus.
  QTest::mouseClick(sleepItem, Qt::LeftButton);
  EXPECT_EQ(m_Bus->Count("ZAppListDlg_OK"), 1);
  EXPECT_EQ(picker->GetChosenPath(), sleepItem->GetUserString(QStringLiteral("path")));
  EXPECT_FALSE(picker->isVisible());
  // A cancelled file dialog confirms with nothing chosen.
  picker->ShowDlg();
  picker->OnClicked(picker->findChild<ZButton*>("ButtonUI_Browse"));
  EXPECT_EQ(m_Bus->Count("ZAppListDlg_OK"), 2);
  EXPECT_TRUE(picker->GetChosenPath().isEmpty());
  // A press outside ends it the same way.
  picker->ShowDlg();
  QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(20, 300));
  EXPECT_EQ(m_Bus->Count("ZAppListDlg_OK"), 3);
  EXPECT_FALSE(picker->isVisible());
  // The help link stays in the dialog and opens the page of the language.
  m_Desktop.openedUrls.clear();
  picker->ShowDlg();
  SetLanguage("TCN");
  picker->OnClicked(picker->findChild<ZButton*>("ButtonUI_AddUWP"));
  SetLanguage("English");
  picker->OnClicked(picker->findChild<ZButton*>("ButtonUI_AddUWP"));
  QStringList urls;
  for (const QUrl& url : m_Desktop.openedUrls) urls << url.toString();
  ASSERT_EQ(urls.size(), 2);
  EXPECT_TRUE(urls[0].contains(".cn.")) << urls[0].toStdString();
  EXPECT_FALSE(urls[1].contains(".cn.")) << urls[1].toStdString();
  EXPECT_TRUE(picker->isVisible());
  Bus("UpDateDevList");
  EXPECT_FALSE(picker->isVisible());
}

// The shipped models that have express keys or dials (pens have no overlay).
std::vector<QString> ModelsWithKeys() {
  std::ifstream in(testing_support::SourcePath("resources/data/TabletLayout.dt"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text = text.substr(0, text.find('\0'));
  Json::Value doc;
  std::vector<QString> models;
  if (!fj::Parse(text, doc) || !doc.isObject()) return models;
  for (const std::string& name : doc.getMemberNames()) {
    QString model = QString::fromStdString(name);
    TabletLayout layout;
    if (name == "EKeyView" || model.startsWith("PEN_") || !GetTabletLayoutRec(model, layout)) continue;
    if (!layout.hkeys.empty() || !layout.mkeys.empty()) models.push_back(model);
  }
  return models;
}

LayoutRect ToLayout(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

class KeyWindowsEveryModel : public KeyWindowsWorld, public ::testing::WithParamInterface<int> {};

// Every label of every model whole, beside its key and clear of the other
// keys, the other labels and the active area, on a large and a small screen.
TEST_P(KeyWindowsEveryModel, LabelsAreWholeAndClearOfKeysOnEveryModel) {
  const int skin = GetParam();
  const char* skinName = skin ? "dark" : "light";
  ASSERT_TRUE(StartPanel(skin));
  const std::vector<QString> models = ModelsWithKeys();
  ASSERT_GE(models.size(), 10u);
  ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::GetInstance(nullptr);
  const QFont& valueFont = *GetFont(2);
  const QFont& viewFont = *GetFont(0);
  for (const QString& model : models) {
    const std::string name = model.toStdString();
    TabletLayout layout;
    QString code = model;
    ASSERT_TRUE(GetTabletLayoutRec(code, layout)) << name;
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 800)}) {
      SCOPED_TRACE(name + " on " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
      overlay->hide();
      overlay->ShowEKeyValue(0, 0, screen.width() - 1, screen.height() - 1, model, QString());
      PumpEvents();
      const QSize canvas = overlay->Canvas()->size();
      const QPoint at((canvas.width() - layout.width) / 2, (canvas.height() - layout.height) / 2);
      std::vector<LayoutRect> keys;
      for (const LayoutKey& key : layout.hkeys) keys.push_back(key.rect);
      for (const LayoutKey& key : layout.mkeys) keys.push_back(key.rect);
      keys.push_back({layout.workArea.left - 4, layout.workArea.top - 4, layout.workArea.right + 4,
                      layout.workArea.bottom + 4});  // the active area with its corner marks
      for (LayoutRect& key : keys) key = {key.left + at.x(), key.top + at.y(), key.right + at.x(), key.bottom + at.y()};
      const std::vector<KeyValueLabel> labels = overlay->CurrentLabels();
      EXPECT_EQ(labels.size(), layout.hkeys.size() + layout.mkeys.size());
      for (size_t a = 0; a < labels.size(); ++a) {
        const LayoutRect& r = labels[a].textRect;
        const std::string text = labels[a].text.toStdString();
        EXPECT_GE(r.right - r.left, GetTextSize(labels[a].text, valueFont).width()) << text << " is cut";
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= canvas.width() && r.bottom <= canvas.height()) << text;
        for (const LayoutRect& key : keys) EXPECT_FALSE(RectsOverlap(r, key)) << text << " covers " << key.left << "," << key.top;
        for (size_t b = a + 1; b < labels.size(); ++b)
          EXPECT_FALSE(RectsOverlap(r, labels[b].textRect)) << text << " runs into " << labels[b].text.toStdString();
      }
      if (screen.width() == 1920) EXPECT_TRUE(Shoot(overlay, "keywindows_value_overlay_" + name + "_" + skinName));
    }

    SCOPED_TRACE(name + " key view");
    const KeyViewPlan plan = PlanKeyView(layout, model, QString());
    EXPECT_GE(plan.window.width(), kKeyViewWidth);
    const int contentWidth = plan.window.width() - 6;
    for (size_t a = 0; a < plan.spots.size(); ++a) {
      const KeyViewSpot& spot = plan.spots[a];
      const std::string text = spot.text.toStdString();
      EXPECT_GE(spot.label.width(), GetTextSize(spot.text, viewFont).width()) << text << " is cut";
      EXPECT_LT(spot.label.right(), contentWidth) << text << " runs out of the window";
      EXPECT_GE(spot.label.left(), spot.item.right()) << text << " is not beside its key";
      for (size_t b = 0; b < plan.spots.size(); ++b) {
        if (b == a) continue;
        EXPECT_FALSE(RectsOverlap(ToLayout(spot.label), ToLayout(plan.spots[b].item)))
            << text << " lies under " << plan.spots[b].name.toStdString();
        EXPECT_FALSE(RectsOverlap(ToLayout(spot.item), ToLayout(plan.spots[b].item))) << spot.name.toStdString();
        if (b > a)
          EXPECT_FALSE(RectsOverlap(ToLayout(spot.label), ToLayout(plan.spots[b].label)))
              << text << " runs into " << plan.spots[b].text.toStdString();
      }
    }
  }
  overlay->hide();
  // The key view of a two-column keypad with dials, and of the tallest one, as the user sees them.
  for (const char* model : {"NORVI_M22T", "NORVI_DEV02"}) {
    ASSERT_TRUE(PlugTablet("t1", model)) << DriverLog();
    ZKeyViewWnd* view = ZKeyViewWnd::GetInstance();
    view->ShowKeyView(GetCurrentUuid(), QString(), 0);
    PumpEvents();
    if (std::string(model) == "NORVI_M22T") {
      // Opened for the first time: centred on the primary screen at its final size.
      const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
      EXPECT_LE((view->geometry().center() - area.center()).manhattanLength(), 2);
    }
    EXPECT_TRUE(Shoot(view, std::string("keywindows_key_view_") + model + "_" + skinName));
    view->hide();
    ASSERT_TRUE(UnplugTablet());
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, KeyWindowsEveryModel, ::testing::Values(0, 1));

// Every window in the dark skin (the light shots come from the tests above).
TEST_F(KeyWindowsWorld, DarkSkinScreens) {
  ASSERT_TRUE(StartPanel(1));
  ASSERT_TRUE(PlugTablet("t1", kTwoDials)) << DriverLog();
  ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::GetInstance(nullptr);
  overlay->ShowEKeyValue(0, 0, 1279, 799, kTwoDials, QString());
  PumpEvents();
  EXPECT_TRUE(Shoot(overlay, "keywindows_value_overlay_dark"));
  overlay->hide();
  ZKeyViewWnd::GetInstance()->ShowKeyView(GetCurrentUuid(), QString(), 1);
  EXPECT_TRUE(Shoot(ZKeyViewWnd::GetInstance(), "keywindows_key_view_dark"));
  Json::Value down(Json::objectValue);
  down["UUID"] = GetCurrentUuid().toStdString();
  down["appPath"] = "";
  down["mkeyNum"] = 0;
  down["show"] = true;
  Bus("MuxKeyDown", down);
  EXPECT_TRUE(ZMuxFuncIndexWnd::Existing() && ZMuxFuncIndexWnd::Existing()->isVisible());
  EXPECT_TRUE(Shoot(ZMuxFuncIndexWnd::Existing(), "keywindows_dial_indicator_dark"));
  ZAppListDlg* picker = ZAppListDlg::GetInstance(m_Desktop, *Window(), Window());
  Window()->show();
  picker->ShowDlg();
  EXPECT_TRUE(Shoot(picker, "keywindows_app_picker_dark"));
}

}  // namespace
}  // namespace penpanel::testing
