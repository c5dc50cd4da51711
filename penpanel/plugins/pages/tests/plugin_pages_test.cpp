// The plug-in page against a loopback HTTP server: an offered plug-in is
// downloaded, installed into the user's plug-in folder and announced; an
// archive with entries outside its folder is refused; an installed one is
// removed with its processes. Screenshots of both tabs go to screens/.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

#include <map>

#include "penpanel/driverlink/user_worker.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/qt_zip.h"
#include "penpanel/net/down_item.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/net/tests/net_test_env.h"
#include "penpanel/plugins/pages/plugin_cells.h"
#include "penpanel/plugins/pages/plugin_page.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "tests/support/child_process.h"

namespace penpanel {
namespace {

using penpanel_test::BusRecorder;
using penpanel_test::HttpFixture;
// Generous by default: other test programs load the machine at the same time.
template <class Pred>
bool PumpUntil(Pred pred, int ms = 20000) {
  return penpanel_test::PumpUntil(pred, ms);
}

class PagesEnvironment : public penpanel_test::NetEnvironment {
 public:
  void SetUp() override {
    NetEnvironment::SetUp();
    m_User = std::make_unique<InstalledUser>();
    m_Kit = std::make_unique<Kit>();
    OpenSkinPack(QString::fromStdString(testing_support::BinPath("Res.rs").string()));
  }
  void TearDown() override {
    m_Kit.reset();
    m_User.reset();
    NetEnvironment::TearDown();
  }

 private:
  // What the pages need of the application's services besides the network.
  struct Kit {
    InstalledSkinLookup skin;
    InstalledControlDefaults controls;
    InstalledOptionGroups optionGroups;
    InstalledPluginMng plugins;
  };
  std::unique_ptr<InstalledUser> m_User;
  std::unique_ptr<Kit> m_Kit;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new PagesEnvironment);

QByteArray Zip(const std::map<QString, QByteArray>& entries) {
  QByteArray bytes;
  ZipWriter writer(&bytes);
  for (const auto& [name, data] : entries) writer.AddFile(name, data);
  writer.Close();
  return bytes;
}

// A 128 x 128 picture: a rounded square of `color` with a white pen stroke.
QByteArray Png(QColor color) {
  QImage image(128, 128, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(8, 8, 112, 112, 18, 18);
  p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(36, 92, 92, 36);
  p.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

QByteArray Desc(const QString& name, const QString& id) {
  const QByteArray png = Png(QColor(0x2d, 0x7d, 0xd2));
  return Zip({{"Descrip.js", QString(R"({"PluginName":"%1","FuncItems":[{"FuncName":"开始","cmd":"start"}]})")
                                 .arg(name).toUtf8()},
              {"Version.js", QString(R"({"PluginID":"%1","PluginName":"%2","Summary":"在屏幕上书写批注","Version":"1.0.0.5"})")
                                 .arg(id, name).toUtf8()},
              {"Icon.png", png}});
}

class PluginPages : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((m_Home.path() / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((m_Home.path() / "cache").string()));
    InitPluginMng();
    ASSERT_TRUE(m_Http.Started());
    m_Http.AddFile("pic.png", Png(QColor(0xe8, 0x8a, 0x2e)));
  }
  void TearDown() override {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
  }
  sNetPluginInfo Offer(const QString& file, const QString& id, const QString& name = "屏幕批注",
                       const QString& summary = "在屏幕上书写批注") {
    return {name, m_Http.Url("/files/" + file), m_Http.Url("/files/pic.png"), summary, id, "1.0.0.5"};
  }
  static ZButton* Button(QWidget& cell, const char* name) { return cell.findChild<ZButton*>(name); }
  static void Click(ZButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  testing_support::TempDir m_Home;
  HttpFixture m_Http;
  // The process's own, as the page's environment has them.
  const PluginServices m_Services{TheLogFile(), TheUser(), TheDownLoader(), *ZServerProxy::GetInstance()};
};

TEST_F(PluginPages, AnOfferedPluginIsDownloadedInstalledAndAnnounced) {
  m_Http.AddFile("notes.zip", Zip({{"notes.exe", "#!/bin/sh\n"}, {"desc.rs", Desc("屏幕批注", "7f3a9c2e5b1d4e60")}}));
  BusRecorder bus({msg::CMD_PLUGIN_DOWN_FINISH});
  ZPluginCell cell(m_Services, Offer("notes.zip", "7f3a9c2e5b1d4e60"));
  cell.resize(760, kPluginCellHeight);
  cell.show();
  ZButton* install = Button(cell, kDownPluginButton);
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->text, "启用");
  Click(install);
  EXPECT_EQ(install->text, "下载中...");
  EXPECT_FALSE(install->isEnabled());
  EXPECT_TRUE(cell.findChild<QWidget*>(kProgressRowName)->isVisible());

  ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::CMD_PLUGIN_DOWN_FINISH) == 1; }, 30000));
  EXPECT_EQ(install->text, "已启用");
  EXPECT_FALSE(install->isEnabled());
  EXPECT_FALSE(cell.findChild<QWidget*>(kProgressRowName)->isVisible());
  EXPECT_TRUE(QFile::exists(GetUserPluginDir() + "/notes/notes.exe"));
  EXPECT_FALSE(QFile::exists(GetPluginArchivePath(m_Services.log, m_Http.Url("/files/notes.zip"))));
  InitPluginMng();
  sPluginInfo found;
  ASSERT_TRUE(FindPlugin(" 7F3A9C2E5B1D4E60 ", found));
  EXPECT_EQ(found.exePath, GetUserPluginDir() + "/notes/notes.exe");

  // A new row of an installed plug-in starts installed.
  ZPluginCell again(m_Services, Offer("notes.zip", "7f3a9c2e5b1d4e60"));
  EXPECT_EQ(Button(again, kDownPluginButton)->text, "已启用");
  EXPECT_FALSE(Button(again, kDownPluginButton)->isEnabled());
}

TEST_F(PluginPages, AnArchiveLeavingItsFolderOrAFailedDownloadOffersARetry) {
  m_Http.AddFile("evil.zip", Zip({{"evil.exe", "x"}, {"desc.rs", Desc("坏", "bad")}, {"../escaped.txt", "x"}}));
  BusRecorder bus({msg::CMD_PLUGIN_DOWN_FINISH, msg::MSG_ZDownItem_DownFinished, msg::MSG_ZDownItem_DownFail});
  ZPluginCell evil(m_Services, Offer("evil.zip", "bad"));
  ZPluginCell missing(m_Services, Offer("missing.zip", "gone"));
  Click(Button(evil, kDownPluginButton));
  Click(Button(missing, kDownPluginButton));
  ASSERT_TRUE(PumpUntil([&] {
    return Button(evil, kDownPluginButton)->text == "重新下载" && Button(missing, kDownPluginButton)->text == "重新下载";
  }, 30000));
  EXPECT_TRUE(Button(evil, kDownPluginButton)->isEnabled());
  EXPECT_TRUE(Button(missing, kDownPluginButton)->isEnabled());
  EXPECT_EQ(bus.Count(msg::CMD_PLUGIN_DOWN_FINISH), 0);
  EXPECT_EQ(m_Http.Count("GET", "/files/evil.zip"), 1);  // downloaded whole, then refused
  EXPECT_FALSE(QFileInfo::exists(GetUserPluginDir() + "/evil"));
  EXPECT_FALSE(QFileInfo::exists(GetUserPluginDir() + "/escaped.txt"));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(GetUserPluginDir()).absolutePath() + "/escaped.txt"));
}

TEST_F(PluginPages, UninstallEndsItsProcessRemovesTheRowAndOffersTheInstallAgain) {
  const QString folder = GetUserPluginDir() + "/sleeper";
  QDir().mkpath(folder);
  ASSERT_TRUE(QFile::copy("/bin/sleep", folder + "/sleeper.exe"));
  QFile desc(folder + "/desc.rs");
  ASSERT_TRUE(desc.open(QIODevice::WriteOnly));
  desc.write(Desc("睡眠", "Sleeper-ID"));
  desc.close();
  testing_support::ChildProcess running((folder + "/sleeper.exe").toStdString(), {"60"});
  ASSERT_TRUE(running.Started());
  ASSERT_TRUE(testing_support::WaitUntil(
      [&] { return QFile::symLinkTarget(QString("/proc/%1/exe").arg(running.pid())).endsWith("sleeper.exe"); }));
  InitPluginMng();

  BusRecorder bus({msg::CMD_LOCAL_PLUGIN_DELETED});
  ZPluginCell offered(m_Services, Offer("sleeper.zip", "sleeper-id"));
  EXPECT_EQ(Button(offered, kDownPluginButton)->text, "已启用");
  ZPage_LocalPlugin local(m_Services);
  ASSERT_TRUE(PumpUntil([&] { return local.GetList()->GetItemCount() == 1; }));
  auto* row = qobject_cast<ZLocalPluginCell*>(local.GetList()->GetItem(0));
  ASSERT_NE(row, nullptr);
  local.resize(780, 400);
  local.show();
  Click(Button(*row, kDelePluginButton));

  EXPECT_EQ(running.WaitExit(5000), 128 + 9);
  EXPECT_FALSE(QFileInfo::exists(folder));
  ASSERT_TRUE(PumpUntil([&] { return local.GetList()->GetItemCount() == 0; }));
  ASSERT_EQ(bus.Count(msg::CMD_LOCAL_PLUGIN_DELETED), 1);
  EXPECT_EQ(bus.Last(msg::CMD_LOCAL_PLUGIN_DELETED)->param.asString(), "Sleeper-ID");
  EXPECT_EQ(Button(offered, kDownPluginButton)->text, "启用");
  EXPECT_TRUE(Button(offered, kDownPluginButton)->isEnabled());
}

class PluginPageSkins : public PluginPages, public ::testing::WithParamInterface<int> {};

TEST_P(PluginPageSkins, ThePageSwitchesTabsAndShowsBothLists) {
  SetSkinFolder(SkinFolderFor(GetParam()));
  SetColorTable(GetSkinJson("Color.json"));
  const QString shot = QString(PENSUITE_SCREENS_DIR "/plugin_page_%1_skin%2.png");
  const QString folder = GetUserPluginDir() + "/notes";
  QDir().mkpath(folder);
  QFile(folder + "/notes.exe").open(QIODevice::WriteOnly);
  QFile desc(folder + "/desc.rs");
  ASSERT_TRUE(desc.open(QIODevice::WriteOnly));
  desc.write(Desc("屏幕批注", "7f3a9c2e5b1d4e60"));
  desc.close();
  InitPluginMng();

  BusRecorder bus({msg::QUERY_PLUGINS_FINISH, msg::ImgDownFinshed});
  ZPluginPage page(m_Services, nullptr);
  page.resize(820, 520);
  page.show();
  QTabWidget* tabs = page.GetTabCtrl()->GetTabWidget();
  ASSERT_EQ(tabs->count(), 2);
  auto* online = qobject_cast<ZPage_NetPlugin*>(tabs->widget(0));
  auto* installed = qobject_cast<ZPage_LocalPlugin*>(tabs->widget(1));
  ASSERT_TRUE(online && installed);
  // The maker's list service is not known here: the rows come from the test, after the
  // (empty) answer of the background query.
  ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::QUERY_PLUGINS_FINISH) >= 1; }));
  online->GetList()->AddItem(new ZPluginCell(m_Services, Offer("notes.zip", "7f3a9c2e5b1d4e60")), kPluginCellHeight, true);
  online->GetList()->AddItem(new ZPluginCell(m_Services, Offer("ruler.zip", "0b1c2d3e4f506172", "屏幕标尺", "在屏幕上量取长度")),
                             kPluginCellHeight, true);
  online->GetList()->UpdateLayout();
  ASSERT_TRUE(PumpUntil([&] { return installed->GetList()->GetItemCount() == 1; }));
  EXPECT_EQ(tabs->currentIndex(), 0);
  // The rows' pictures arrive from the server (the rows hear it on the same bus). The picture
  // center serves the whole process, so a download an earlier test asked for can finish now.
  const std::string picture = m_Http.Url("/files/pic.png").toStdString();
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& r : bus.records)
      if (r.name == msg::ImgDownFinshed && r.param["strURL"].asString() == picture) return true;
    return false;
  }, 20000));
  EXPECT_TRUE(QFile::exists(GetNetImgSavePath(m_Http.Url("/files/pic.png"))));
  QDir().mkpath(PENSUITE_SCREENS_DIR);
  EXPECT_TRUE(page.grab().save(shot.arg("online").arg(GetParam())));

  Click(page.findChild<ZOptionUI*>(kLocalPluginOption));
  EXPECT_EQ(tabs->currentIndex(), 1);
  ASSERT_TRUE(PumpUntil([&] { return installed->isVisible(); }));
  EXPECT_TRUE(page.grab().save(shot.arg("installed").arg(GetParam())));
  Click(page.findChild<ZOptionUI*>(kNetPluginOption));
  EXPECT_EQ(tabs->currentIndex(), 0);
}
INSTANTIATE_TEST_SUITE_P(BothSkins, PluginPageSkins, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel
