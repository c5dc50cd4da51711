// End to end with the real penhost and tablet-sim: an express key given the
// virtual-keyboard function opens that keyboard's window on the press, a click
// on one of its keys makes Penhost type the key's combination on the
// simulated desktop, and a second press closes the window.

#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/label_button.h"

#include <QTest>

namespace penpanel::testing {
namespace {

class VKeyBoardWorld : public PanelWorld {
 protected:
  // What the device detail page does with "ShowVKeyBoard" where it is composed:
  // the keyboard at the reported place opens at the cursor, toggled by a repeat.
  void PlayDetailPage(bool opens) {
    if (PumpUntil([&] { return ZVKeyBoardWnd::IsAnyWndVisible() == opens; }, 300)) return;
    const std::vector<BusRecord> asks = m_Bus->Of(msg::ShowVKeyBoard);
    ASSERT_FALSE(asks.empty());
    const int num = asks.back().param["VKeyBoardNum"].asInt();
    const sVKeyBoard* board = GetVKeyBoardAt(kWorldModel, num);
    ASSERT_TRUE(board);
    ZVKeyBoardWnd::ShowVKeyBoard(*Window(), kWorldModel, board->GUID, false, 0, true);
  }
  // Presses and releases express key 0 until Penhost has reported `count` requests.
  bool PressKey(int count) {
    for (int tries = 0; tries < 40; ++tries) {
      if (!Sim("keys t1 0x1") || !Sim("keys t1 0x0")) return false;
      if (WaitBus(msg::ShowVKeyBoard, count, 500)) return true;
    }
    return false;
  }
};

TEST_F(VKeyBoardWorld, ExpressKeyOpensTheKeyboardAndItsKeysAreTyped) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ASSERT_TRUE(PenReady()) << DriverLog();

  // A second keyboard of the model, its first key Ctrl+Z.
  const QString guid = AddVKeyBoard(kWorldModel, kVKeyLayoutHList);
  sKeyFunc undo;
  undo.EKFunc = kFuncCombo;
  undo.CombKeyMask = kModCtrl;
  undo.Keys = {90};
  ASSERT_TRUE(FindVKeyBoard(kWorldModel, guid)->SetKey(0, undo));
  ASSERT_TRUE(SaveVKeyBoardFile());
  const int number = static_cast<int>(GetVKeyBoardList(kWorldModel).size()) - 1;
  sKeyFunc opener;
  opener.EKFunc = kFuncVKeyBoard;
  opener.VKeyBoardNum = number;
  ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey0"), opener));

  ASSERT_TRUE(PressKey(1)) << DriverLog();
  EXPECT_EQ(m_Bus->Of(msg::ShowVKeyBoard).back().param["VKeyBoardNum"].asInt(), number);
  PlayDetailPage(true);
  ZVKeyBoardWnd* wnd = ZVKeyBoardWnd::FindWnd(kWorldModel, guid);
  ASSERT_TRUE(wnd && wnd->isVisible());
  EXPECT_EQ(wnd->size(), QSize(374, 168));
  Shoot(wnd, "vkeyboard_world_hlist");

  // A click on the key: Penhost types Ctrl+Z; the window, not pinned, hides.
  const size_t before = InputCount();
  // The first key's button; an opening may build the keys again.
  const auto firstKey = [&] {
    ZButton* key = nullptr;
    for (ZButton* b : wnd->findChildren<ZButton*>())
      if (b->objectName().isEmpty() && b->userValue == 0) key = b;
    return key;
  };
  ZButton* key = firstKey();
  ASSERT_TRUE(key);
  QTest::mouseClick(key, Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return InputText(before).find("K5Au") != std::string::npos; })) << InputText(before);
  const std::string typed = InputText(before);
  EXPECT_LT(typed.find("K11"), typed.find("K5A")) << typed;  // Ctrl first
  EXPECT_FALSE(wnd->isVisible());

  // Pinned, it stays open and every click is typed.
  ASSERT_TRUE(PressKey(2)) << DriverLog();
  PlayDetailPage(true);
  ASSERT_TRUE(wnd->isVisible());
  QTest::mousePress(wnd->findChild<ZButton*>(kVKeyWndDing), Qt::LeftButton);
  ASSERT_TRUE(wnd->IsPinned());
  key = firstKey();
  ASSERT_TRUE(key);
  const size_t pinnedFrom = InputCount();
  QTest::mouseClick(key, Qt::LeftButton);
  QTest::mouseClick(key, Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] {
    const std::string t = InputText(pinnedFrom);
    return t.find("K5Au") != t.rfind("K5Au");
  })) << InputText(pinnedFrom);
  EXPECT_TRUE(wnd->isVisible());

  // The next press of the express key closes it.
  ASSERT_TRUE(PressKey(3)) << DriverLog();
  PlayDetailPage(false);
  EXPECT_TRUE(PumpUntil([&] { return !wnd->isVisible(); }));
}

}  // namespace
}  // namespace penpanel::testing
