// Penpanel with the real Penhost and a tablet, and mail-peer posing as
// Penhost in Penpanel's mailbox: forged tablet information and device lists
// neither grow the device list without bound nor flood Penhost with
// questions, and the device cells are kept, not rebuilt, as devices come.

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "tests/e2e/mail_peer_process.h"

#include <QPointer>

#include <cstdio>

namespace penpanel::testing {
namespace {

constexpr int kForgedListSize = 1000;

std::string ForgedUuid(int i) {
  char uuid[16];
  std::snprintf(uuid, sizeof uuid, "forged-%04d", i);
  return uuid;
}

std::string TabletMail(const std::string& uuid) {
  return R"({"cmd":258,"param":{"UUID":")" + uuid + R"(","sDevType":")" + kWorldModel +
         R"(","maxX":50800,"maxY":31750,"maxP":8191,"sProductName_Abroad":"Forged"}})";
}

std::string ListMail(int count) {
  std::string devs;
  for (int i = 0; i < count; ++i)
    devs += std::string(i ? "," : "") + R"({"UUID":")" + ForgedUuid(i) + R"(","sDevType":")" + kWorldModel + R"("})";
  return R"({"cmd":257,"param":{"devs":[)" + devs + "]}}";
}

class ForgedMailWorldTest : public PanelWorld {
 protected:
  ZDevListPage* List() { return Window()->findChild<ZDevListPage*>(); }
  // The UUIDs of the device set, in order, joined by blanks.
  std::string Devices() {
    QStringList out;
    GetDeviceList(out);
    return out.join(QLatin1Char(' ')).toStdString();
  }
  int DeviceCount() {
    QStringList out;
    GetDeviceList(out);
    return out.size();
  }
  // The cell button of `uuid`, or null.
  ZButton* CellOf(const QString& uuid) {
    for (ZButton* b : List()->findChildren<ZButton*>(QStringLiteral("ZDevListPage_ZButtonUI_DevCell")))
      if (b->GetUserString(QStringLiteral("UUID")) == uuid) return b;
    return nullptr;
  }
  // Penpanel handles its mail in order: once a "show window" mail sent after
  // `mail` reached the bus, `mail` was handled.
  bool Forge(e2e::MailPeerProcess& forger, const std::string& mail) {
    const int shown = m_Bus->Count(QStringLiteral("ShowCfgWnd"));
    return forger.Send(e2e::kPenpanelMail, mail) && forger.Send(e2e::kPenpanelMail, R"({"cmd":265})") &&
           WaitBus(QStringLiteral("ShowCfgWnd"), shown + 1);
  }
  int ForgedUuidsAskedOf(const std::string& driverLog) {
    int asked = 0;
    for (int i = 0; i < kForgedListSize; ++i) asked += driverLog.find('"' + ForgedUuid(i) + '"') != std::string::npos;
    return asked;
  }
};

TEST_F(ForgedMailWorldTest, ForgedDeviceMailIsBoundedAndCellsAreKept) {
  ASSERT_TRUE(StartPanel());
  Window()->resize(1000, 670);
  Window()->show();
  ASSERT_TRUE(PlugTablet("t1", kWorldModel)) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return List()->CellCount() == 1; })) << DriverLog();
  const QString real = GetCurrentUuid();
  QPointer<ZButton> realCell = CellOf(real);
  ASSERT_TRUE(realCell);

  // A second tablet gets a cell of its own; the first one's cell stays as it was.
  ASSERT_TRUE(Sim("plug t2 NORVI_DEV15"));
  ASSERT_TRUE(PumpUntil([&] { return List()->CellCount() == 2; })) << DriverLog();
  PumpEvents(50);
  EXPECT_EQ(realCell.data(), CellOf(real)) << "the first tablet's cell was built anew";
  EXPECT_TRUE(Shoot(Window(), "device_list_two_tablets"));
  const std::string realDevices = Devices();
  ASSERT_EQ(DeviceCount(), 2);
  // The list after a copied-data "DevConnected" is dropped whole: Penhost's own goes first.
  ASSERT_TRUE(PumpUntil([] { return !GetDriverLink().m_bIgnoreNextDevList; }));

  e2e::MailPeerProcess forger("NORVI_ForgerMail", SimDir().parent_path() / "forger.out", {"--view", "1048576"});
  ASSERT_TRUE(forger.Started());

  // Tablet information for a device Penhost never listed is not believed.
  ASSERT_TRUE(Forge(forger, TabletMail("forged-unlisted")));
  EXPECT_EQ(Devices(), realDevices);

  // A list of a thousand devices: only the first 32 are asked about.
  ASSERT_TRUE(Forge(forger, ListMail(kForgedListSize)));
  ASSERT_TRUE(DriverCaughtUp());
  EXPECT_EQ(ForgedUuidsAskedOf(DriverLog()), kMaxListedDevices);
  // Their information, told right after, enters; the rest is not believed.
  for (int i = 0; i < kForgedListSize; i += 10) ASSERT_TRUE(forger.Send(e2e::kPenpanelMail, TabletMail(ForgedUuid(i))));
  ASSERT_TRUE(Forge(forger, TabletMail(ForgedUuid(kForgedListSize - 1))));
  EXPECT_LE(DeviceCount(), kMaxListedDevices + 2);
  EXPECT_LE(List()->CellCount(), kMaxListedDevices + 2);

  // Penhost's own list sets the device list right again.
  EXPECT_TRUE(PumpUntil([&] { return Devices() == realDevices && List()->CellCount() == 2; })) << DriverLog();
  PumpEvents(50);
  auto* row = List()->findChild<ZHBoxUI*>(QStringLiteral("HBoxDevList"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetCount(), 4) << "a cell and its gap per device";
}

}  // namespace
}  // namespace penpanel::testing
