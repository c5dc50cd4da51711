// The built packs hold every picture the programs ask for, under the names and
// folders the programs use, as real PNG/ICO/GIF/JPEG files of the sizes their
// controls show them at; device pictures match their tablet layouts.

#include "penpanel/base/res_pack.h"
#include "penpanel/base/tests/qt_app_env.h"

#include <json/reader.h>
#include <json/value.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);

struct Picture {
  const char* name;
  int width;
  int height;
};

// Penpanel's skin pictures, in "skin/UI/" and "skin/UI_light/" of Res.rs.
// Sizes are those of the controls (or image attribute rectangles) showing them.
const std::vector<Picture> kPenpanelSkin = {
    // title bars and pop-up closes
    {"close_normal.png", 40, 28}, {"close_hot.png", 40, 28}, {"close_hotR.png", 40, 28},
    {"min_normal.png", 40, 28}, {"min_hot.png", 40, 28}, {"close2_normal.png", 28, 28},
    {"close2_hot.png", 28, 28}, {"close3_normal.png", 20, 20}, {"close3_hot.png", 20, 20},
    {"close_normalV.png", 23, 23}, {"close_hotRV.png", 23, 23}, {"ding_normal.png", 23, 23},
    {"ding_hot.png", 23, 23}, {"notding_normal.png", 23, 23}, {"notding_hot.png", 23, 23},
    {"fixed.png", 16, 16}, {"fixed_not.png", 16, 16},
    // switches, check boxes, radios
    {"check_normal.png", 36, 20}, {"check_hot.png", 36, 20}, {"check_selected.png", 36, 20},
    {"check_selectedhot.png", 36, 20}, {"check2_normal.png", 24, 24}, {"check2_normalhot.png", 24, 24},
    {"check2_selected.png", 24, 24}, {"check2_disable.png", 24, 24}, {"radio_normal.png", 24, 24},
    {"radio_normalhot.png", 24, 24}, {"radio_selected.png", 24, 24}, {"rotate_disable.png", 24, 24},
    // slider thumbs, combo arrows, clear buttons, dial groups
    {"dot_normal.png", 12, 12}, {"dot_hot.png", 12, 12}, {"comb_down.png", 24, 24},
    {"combhot_down.png", 24, 24}, {"comb_up.png", 24, 24}, {"combhot_up.png", 24, 24},
    {"down1.png", 16, 16}, {"down1_hot.png", 16, 16}, {"down.png", 27, 27}, {"dele_normal.png", 19, 19},
    {"dele_hot.png", 19, 19}, {"dele2_normal.png", 12, 12}, {"dele2_hot.png", 12, 12},
    {"dial1_normal.png", 16, 16}, {"dial1_hot.png", 16, 16}, {"dial2_normal.png", 16, 16},
    {"dial2_hot.png", 16, 16}, {"dial3_normal.png", 16, 16}, {"dial3_hot.png", 16, 16},
    {"dial4_normal.png", 16, 16}, {"dial4_hot.png", 16, 16},
    // top bars
    {"Rect2.png", 32, 32}, {"appBtn_hotbk.png", 16, 16}, {"toFirstPage.png", 16, 24}, {"toleft.png", 16, 24},
    {"toright.png", 16, 24}, {"add.png", 23, 23}, {"devsetting.png", 23, 23}, {"setting.png", 24, 24},
    {"guide0.png", 24, 24}, {"guide.png", 24, 24}, {"allApp_selected.png", 23, 23}, {"slectedLine.png", 24, 2},
    {"rcOptS.png", 2, 11}, {"dot_green.png", 20, 20}, {"redDot.png", 8, 8}, {"round1.png", 16, 16},
    // device page left column, work area, icon bar
    {"tablet_normal.png", 24, 24}, {"tablet_selected.png", 24, 24}, {"area_normal.png", 24, 24},
    {"area_selected.png", 24, 24}, {"vkeyboard_normal.png", 24, 24}, {"vkeyboard_selected.png", 24, 24},
    {"pen_normal.png", 24, 24}, {"pen_selected.png", 24, 24}, {"bk_top.png", 54, 64}, {"bk_top_hot.png", 54, 64},
    {"bk_bottom.png", 54, 64}, {"bk_bottom_hot.png", 54, 64}, {"area_top.png", 24, 24},
    {"area_bottom.png", 24, 24}, {"area_left.png", 24, 24}, {"area_right.png", 24, 24},
    {"battery_0.png", 24, 24}, {"battery_10.png", 24, 24}, {"battery_20.png", 24, 24}, {"battery_30.png", 24, 24},
    {"battery_40.png", 24, 24}, {"battery_50.png", 24, 24}, {"battery_60.png", 24, 24}, {"battery_70.png", 24, 24},
    {"battery_80.png", 24, 24}, {"battery_90.png", 24, 24}, {"battery_100.png", 24, 24}, {"Bluetooth.png", 24, 24},
    {"EKeyV.png", 40, 28},
    // device list, disconnected page, guide
    {"logo.png", 28, 28}, {"dev_group0.png", 80, 16}, {"dev_group1.png", 80, 16}, {"unconnected.png", 200, 150},
    {"giud_bk.png", 762, 500},
    // key editors, virtual keyboards, pen pressure
    {"ring.png", 40, 40}, {"rect.png", 40, 40}, {"list_v.png", 40, 40}, {"list_h.png", 40, 40},
    {"nodev.png", 100, 100}, {"add_vk.png", 24, 24}, {"addvk_hot.png", 24, 24}, {"delete_vk.png", 24, 24},
    {"deletevk_hot.png", 24, 24}, {"reset_normal.png", 40, 20}, {"reset_hot.png", 40, 20},
    {"clean_normal.png", 40, 20}, {"clean_hot.png", 40, 20}, {"pres1_normal.png", 21, 20},
    {"pres1_hot.png", 21, 20}, {"pres2_normal.png", 21, 20}, {"pres2_hot.png", 21, 20},
    {"pres3_normal.png", 21, 20}, {"pres3_hot.png", 21, 20}, {"pres4_normal.png", 21, 20},
    {"pres4_hot.png", 21, 20}, {"pres5_normal.png", 21, 20}, {"pres5_hot.png", 21, 20},
    // settings page, plug-in pages
    {"bilibili_normal.png", 40, 40}, {"bilibili_hot.png", 40, 40}, {"weibo_noraml.png", 40, 40},
    {"weibo_hot.png", 40, 40}, {"norviMail_normal.png", 40, 40}, {"norviMail_hot.png.png", 40, 40},
    {"skin_light.png", 164, 92}, {"skin_dark.png", 164, 92}, {"bk_topbar2.png", 100, 52}, {"bk_btn.png", 60, 38},
    {"bk_btn_hot.png", 60, 38}, {"DefImg.png", 128, 128},
};

const char* const kPenpanelIcons[] = {"App.ico", "Frame.ico", "offline.ico", "UnkownApp.ico"};
const char* const kGuideAnimations[] = {"vkboard.gif", "shortkeysetting.gif", "backup.gif", "appsetting.gif",
                                        "devsetting.gif"};
const char* const kSkinFolders[] = {"skin/UI/", "skin/UI_light/"};

// The tool programs' archives: the installer's and the uninstaller's carry both
// skin folders; the diagnosis tool's and the download helper's one look.
const std::vector<Picture> kInstallerSkin = {
    {"bk.png", 100, 32},      {"check_normal.png", 24, 24}, {"check_selected.png", 24, 24},
    {"close_normal.png", 40, 28}, {"close_hot.png", 40, 28}, {"install.png", 200, 120},
    {"finish.png", 200, 120}, {"fail.png", 200, 120},
};
const std::vector<Picture> kUninstallerSkin = {
    {"bk.png", 100, 32},        {"close_normal.png", 40, 28}, {"close_hot.png", 40, 28},
    {"uninstall.png", 200, 120}, {"finish.png", 200, 120},     {"shadow_bk.png", 64, 64},
};
const std::vector<Picture> kDiagnosisSkin = {
    {"Images/UI/check_normal.png", 36, 20},   {"Images/UI/check_selected.png", 36, 20},
    {"Images/UI/min_normal.png", 40, 28},     {"Images/UI/min_hot.png", 40, 28},
    {"Images/UI/close_normal.png", 40, 28},   {"Images/UI/close_hot.png", 40, 28},
    {"Images/App/ScrollBar/scrollnor.png", 15, 138}, {"Images/App/ScrollBar/scroll_bk.png", 15, 20},
    {"Images/Login/btn_min.png", 30, 28},     {"Images/Login/btn_min_hot.png", 30, 28},
    {"Images/Login/btn_close.png", 30, 28},   {"Images/Login/btn_close_hot.png", 30, 28},
};
const std::vector<Picture> kDownloadHelperSkin = {{"Images1/TitleBar/close.png", 28, 56}};

QString BinDir() {
  const char* dir = std::getenv("PENSUITE_BIN_DIR");
  return QString::fromUtf8(dir ? dir : "bin");
}

QString ToolSkin(const char* tool) {
  return QStringLiteral(PENSUITE_TOOL_SKINS_DIR "/") + tool + QStringLiteral("_skin.zip");
}

QImage Decode(const QByteArray& bytes, QByteArray* format = nullptr) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  if (format) *format = reader.format();
  return reader.read();
}

// Checks one archive against a table; names are prefixed with `folder`.
void ExpectPngs(const penpanel::ZResPack& pack, const QString& folder, const std::vector<Picture>& table) {
  for (const Picture& p : table) {
    const QString entry = folder + p.name;
    SCOPED_TRACE(entry.toStdString());
    const QByteArray bytes = pack.ReadFile(entry);
    ASSERT_FALSE(bytes.isEmpty()) << "missing from " << pack.GetPath().toStdString();
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image = Decode(bytes);
    EXPECT_EQ(image.width(), p.width);
    EXPECT_EQ(image.height(), p.height);
    EXPECT_TRUE(image.hasAlphaChannel());
  }
}

TEST(Pictures, PenpanelSkinsHoldEveryPictureInBothFolders) {
  penpanel::ZResPack pack(BinDir() + "/Res.rs");
  for (const char* folder : kSkinFolders) ExpectPngs(pack, folder, kPenpanelSkin);
}

TEST(Pictures, SkinIconsAreIcoFilesWithSeveralSizes) {
  penpanel::ZResPack pack(BinDir() + "/Res.rs");
  for (const char* folder : kSkinFolders) {
    for (const char* name : kPenpanelIcons) {
      const QString entry = QString(folder) + name;
      SCOPED_TRACE(entry.toStdString());
      const QByteArray bytes = pack.ReadFile(entry);
      ASSERT_GE(bytes.size(), 6);
      EXPECT_TRUE(bytes.startsWith(QByteArray("\0\0\1\0", 4)));
      QByteArray format;
      const QImage image = Decode(bytes, &format);
      EXPECT_EQ(format, "ico");
      EXPECT_FALSE(image.isNull());
      const QIcon icon = pack.LoadIcon(entry);
      EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
      EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    }
  }
}

TEST(Pictures, GuideAnimationsAreAnimatedGifsInBothLanguages) {
  penpanel::ZResPack pack(BinDir() + "/Res.rs");
  for (const char* lang : {"cn", "en"}) {
    for (const char* name : kGuideAnimations) {
      const QString entry = QStringLiteral("skin/gif_win/%1/%2").arg(lang, name);
      SCOPED_TRACE(entry.toStdString());
      QByteArray bytes = pack.ReadFile(entry);
      ASSERT_TRUE(bytes.startsWith("GIF89a"));
      QBuffer buffer(&bytes);
      QImageReader reader(&buffer, "gif");
      EXPECT_TRUE(reader.supportsAnimation());
      EXPECT_GT(reader.imageCount(), 1);
      int frames = 0;
      for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) ++frames;
      EXPECT_EQ(frames, reader.imageCount());
    }
  }
}

TEST(Pictures, AdvertisementStandInIsAJpeg) {
  penpanel::ZResPack pack(BinDir() + "/Res.rs");
  const QByteArray bytes = pack.ReadFile("skin/Images1/UI/ad1.jpg");
  ASSERT_TRUE(bytes.startsWith("\xff\xd8\xff"));
  QByteArray format;
  const QImage image = Decode(bytes, &format);
  EXPECT_EQ(format, "jpeg");
  EXPECT_EQ(image.size(), QSize(400, 200));
}

TEST(Pictures, ToolProgramArchivesHoldTheirPictures) {
  penpanel::ZResPack installer(ToolSkin("setup"));
  penpanel::ZResPack uninstaller(ToolSkin("uninstall"));
  for (const char* folder : {"UI/", "UI_light/"}) {
    ExpectPngs(installer, folder, kInstallerSkin);
    ExpectPngs(uninstaller, folder, kUninstallerSkin);
  }
  ExpectPngs(penpanel::ZResPack(ToolSkin("pencheck")), "", kDiagnosisSkin);
  ExpectPngs(penpanel::ZResPack(ToolSkin("penfetch")), "", kDownloadHelperSkin);
  QFile icon(QStringLiteral(PENSUITE_TOOL_SKINS_DIR "/app_icon.ico"));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  QByteArray format;
  EXPECT_FALSE(Decode(icon.readAll(), &format).isNull());
  EXPECT_EQ(format, "ico");
}

TEST(Pictures, OfflineDialogButtonsAreCompiledIn) {
  for (const char* name : {":/Offline/resource/UI/Offline/close_dsk1.png", ":/Offline/resource/UI/Offline/close_dsk2.png"}) {
    SCOPED_TRACE(name);
    const QImage image(QString::fromUtf8(name));
    EXPECT_EQ(image.size(), QSize(28, 28));
  }
}

// Looks pictures carry: a probe of each family where a wrong drawing would show.
TEST(Pictures, StatesLookApart) {
  penpanel::ZResPack pack(BinDir() + "/Res.rs");
  for (const char* folder : kSkinFolders) {
    SCOPED_TRACE(folder);
    auto at = [&](const char* name, int x, int y) { return pack.LoadQImage(QString(folder) + name).pixelColor(x, y); };
    // The switch knob moves from left to right when selected.
    EXPECT_NE(at("check_normal.png", 9, 10), at("check_normal.png", 27, 10));
    EXPECT_EQ(at("check_selected.png", 27, 10), at("check_normal.png", 9, 10));
    // The red close look is red, the plain one has a transparent background.
    EXPECT_GT(at("close_hotR.png", 2, 2).red(), 200);
    EXPECT_EQ(at("close_normal.png", 2, 2).alpha(), 0);
    // A selected radio has its dot; an unselected one is hollow.
    EXPECT_GT(at("radio_selected.png", 12, 12).alpha(), 200);
    EXPECT_EQ(at("radio_normal.png", 12, 12).alpha(), 0);
    // Battery levels fill from the left.
    EXPECT_EQ(at("battery_0.png", 7, 10).alpha(), 0);
    EXPECT_GT(at("battery_100.png", 7, 10).alpha(), 200);
  }
}

// Device pictures and key state pictures, from the layouts shipped in data.rs.
class DevicePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Data.Open(BinDir() + "/data.rs");
    ASSERT_NO_FATAL_FAILURE(ReadPacked("TabletLayout.dt", m_Layout));
    ASSERT_NO_FATAL_FAILURE(ReadPacked("TabletCfg.dt", m_Cfg));
  }

  // A packed .dt file: JSON, possibly followed by a NUL.
  void ReadPacked(const char* name, Json::Value& out) {
    const QByteArray bytes = m_Data.ReadFile(name);
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const int size = bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0');
    ASSERT_TRUE(reader->parse(bytes.constData(), bytes.constData() + size, &out, &errors)) << name << ": " << errors;
  }

  // Keypads have no pen surface to draw, whatever their layout holds.
  bool HasPen(const std::string& model) const {
    const Json::Value& cfg = m_Cfg[model];
    return !cfg.isObject() || !cfg["penModel"].isString() || !cfg["penModel"].asString().empty();
  }

  static std::vector<Json::Value> Keys(const Json::Value& block) {
    std::vector<Json::Value> out;
    if (!block.isObject()) return out;
    for (int n = 0; block.isMember("key" + std::to_string(n)); ++n) out.push_back(block["key" + std::to_string(n)]);
    return out;
  }

  penpanel::ZResPack m_Data;
  Json::Value m_Layout;
  Json::Value m_Cfg;
};

TEST_F(DevicePictures, EveryModelHasItsPictureAtTheLayoutSize) {
  int models = 0;
  for (const std::string& model : m_Layout.getMemberNames()) {
    const Json::Value& entry = m_Layout[model];
    if (model == "EKeyView" || !entry.isObject() || !entry.isMember("Size")) continue;
    ++models;
    SCOPED_TRACE(model);
    const QSize size(entry["Size"]["width"].asInt(), entry["Size"]["height"].asInt());
    const QString code = QString::fromStdString(model);
    // Both the folder form and the flat form of the picture path are shipped.
    for (const QString& path : {"DevImg/" + code + "/" + code + ".png", "DevImg/" + code + ".png"}) {
      EXPECT_EQ(m_Data.LoadQImage(path).size(), size) << path.toStdString();
    }
  }
  EXPECT_GE(models, 10);
}

// Below the pen's cone: plain barrel.
constexpr int kPenBarrelTop = 115;

TEST_F(DevicePictures, KeysAreDrawnWhereTheLayoutPutsThem) {
  for (const std::string& model : m_Layout.getMemberNames()) {
    const Json::Value& entry = m_Layout[model];
    if (model == "EKeyView" || !entry.isObject() || !entry.isMember("Size")) continue;
    SCOPED_TRACE(model);
    const QString code = QString::fromStdString(model);
    const QImage device = m_Data.LoadQImage("DevImg/" + code + "/" + code + ".png");
    ASSERT_FALSE(device.isNull());
    for (const char* kind : {"HKeys", "MKeys"}) {
      for (const Json::Value& key : Keys(entry[kind])) {
        const Json::Value& pos = key["Pos"];
        const int l = pos["left"].asInt(), t = pos["top"].asInt(), r = pos["right"].asInt(), b = pos["bottom"].asInt();
        const QString state = "DevImg/" + code + "/" + QString::fromStdString(key["StatuImg"].asString());
        SCOPED_TRACE(state.toStdString());
        // The state picture is three key-sized looks stacked, so the page's
        // item (w x h/3 centred on the key) covers the key exactly.
        const QImage looks = m_Data.LoadQImage(state);
        ASSERT_EQ(looks.size(), QSize(r - l, 3 * (b - t)));
        const int w = looks.width(), third = looks.height() / 3;
        EXPECT_NE(looks.pixelColor(w / 2, third / 2), looks.pixelColor(w / 2, third + third / 2));
        EXPECT_NE(looks.pixelColor(w / 2, third / 2), looks.pixelColor(w / 2, 2 * third + third / 2));
        const QPoint mid((l + r) / 2, (t + b) / 2);
        if (entry.isMember("PenID")) {
          // A pen is drawn bare: its page puts the buttons it has on it, and no
          // spot shows where there is no button.
          EXPECT_EQ(device.pixelColor(mid), device.pixelColor(device.width() / 2, kPenBarrelTop));
          continue;
        }
        // The normal look matches the key drawn on the device picture, and
        // the key stands out from the body around it.
        const int inset = std::string(kind) == "MKeys" ? 4 : (r - l) / 4;
        EXPECT_EQ(device.pixelColor(l + inset, mid.y()), looks.pixelColor(inset, third / 2));
        EXPECT_NE(device.pixelColor(l + inset, mid.y()), device.pixelColor(l - 3, mid.y()));
      }
    }
    if (entry.isMember("WorkArea") && HasPen(model)) {
      const Json::Value& pos = entry["WorkArea"]["Pos"];
      const QPoint inside((pos["left"].asInt() + pos["right"].asInt()) / 2, (pos["top"].asInt() + pos["bottom"].asInt()) / 2);
      EXPECT_NE(device.pixelColor(inside), device.pixelColor(pos["left"].asInt() - 5, inside.y()));
    }
  }
}

}  // namespace
