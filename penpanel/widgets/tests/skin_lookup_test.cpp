/*
 * Checks how names are looked up in a zip resource pack and how the text hooks translate. Each
 * test using the pack writes a small one to a temporary folder, opens it and then switches skin
 * folders to see which entry answers. Free functions work on the look-up installed by the fixture,
 * while local ZSkinLookup objects show what one look-up keeps to itself.
 */
#include "penpanel/widgets/skin_lookup.h"

#include "penpanel/base/language.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/widgets/tests/widget_test_util.h"
#include "penpanel/base/qt_zip.h"

#include "tests/support/temp_dir.h"

#include <QBuffer>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using SkinLookup = penpanel_test::WidgetTest;

// Gives a 2 x 2 picture of one colour as encoded PNG bytes. PNG is lossless, so a probed pixel
// tells exactly which entry was read.
QByteArray Png(QColor color) {
  QImage image(2, 2, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "PNG");
  return bytes;
}

TEST_F(SkinLookup, EntryFirstThenSkinFolder) {
  testing_support::TempDir tmp;
  const QString path = QString::fromStdString((tmp.path() / "Res.rs").string());
  {
    // The block ends the writer before the pack is opened for reading.
    ZipWriter w(path);
    w.AddFile("cfg/AppCfg.json", "{\"BrandName\":\"X\"}");
    w.AddFile("skin/UI/Color.json", "{\"Text\":\"0xff000001\"}");
    w.AddFile("skin/UI_light/Color.json", "{\"Text\":\"0xff000002\"}");
    w.AddFile("ring.png", Png(Qt::red));
    w.AddFile("skin/UI/ring.png", Png(Qt::blue));
    w.AddFile("skin/UI/only.png", Png(Qt::green));
    // The bytes are PNG although the name ends in .ico, and an icon must still come out of them.
    w.AddFile("skin/UI/UnkownApp.ico", Png(Qt::green));
  }
  ASSERT_TRUE(OpenSkinPack(path));
  SetSkinFolder("skin/UI/");
  EXPECT_EQ(GetSkinJson("cfg/AppCfg.json")["BrandName"].asString(), "X");
  EXPECT_EQ(GetSkinJson("Color.json")["Text"].asString(), "0xff000001");
  SetSkinFolder("skin/UI_light/");
  EXPECT_EQ(GetSkinJson("Color.json")["Text"].asString(), "0xff000002");
  EXPECT_TRUE(GetSkinJson("missing.json").isNull());
  SetSkinFolder("skin/UI/");
  // ring.png exists both at the root and in the folder; red shows that the entry with the exact
  // name wins.
  EXPECT_EQ(GetSkinImage("ring.png").pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(GetSkinImage("only.png").pixelColor(0, 0), QColor(Qt::green));
  EXPECT_TRUE(GetSkinImage("none.png").isNull());
  // A miss is reported in three ways: a null JSON value, a null image, and here a null pointer.
  EXPECT_EQ(LoadSkinImage("none.png"), nullptr);
  EXPECT_FALSE(GetSkinIcon("UnkownApp.ico").isNull());
  QByteArray bytes;
  EXPECT_FALSE(ReadSkinFile("only.png", bytes));  // no skin-folder attempt
  EXPECT_TRUE(ReadSkinFile("ring.png", bytes));
}

// Each application's look-up starts bare and keeps its pictures per folder.
TEST_F(SkinLookup, EachLookUpKeepsItsOwnFolderHooksAndPictures) {
  testing_support::TempDir tmp;
  const QString path = QString::fromStdString((tmp.path() / "Res.rs").string());
  {
    ZipWriter w(path);
    w.AddFile("skin/UI/only.png", Png(Qt::green));
    w.AddFile("skin/UI_light/only.png", Png(Qt::blue));
  }
  ASSERT_TRUE(OpenSkinPack(path));
  int owner = 0;
  ZSkinLookup first;
  first.SetFolder("skin/UI/");
  first.SetTranslateHook([](const void*, const QString& s) { return "<" + s + ">"; });
  const QImage& dark = first.CachedImage("only.png");
  EXPECT_EQ(dark.pixelColor(0, 0), QColor(Qt::green));
  // The same address means the stored picture was returned. The next check shows the folder counts
  // too: the same name gives blue after the switch.
  EXPECT_EQ(&first.CachedImage("only.png"), &dark);  // decoded once
  first.SetFolder("skin/UI_light/");
  EXPECT_EQ(first.CachedImage("only.png").pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(first.Translate(&owner, "x"), "<x>");

  ZSkinLookup second;
  // Both look-ups read the same open pack, but this one has no folder and only.png is not at the
  // root, so it finds nothing.
  EXPECT_EQ(second.Folder(), "");
  EXPECT_EQ(second.Translate(&owner, "x"), "x");
  EXPECT_TRUE(second.CachedImage("only.png").isNull());
}

TEST_F(SkinLookup, TranslateHooks) {
  int owner = 0;
  // With no hook set, the text comes back unchanged.
  EXPECT_EQ(TranslateControlText(&owner, "x"), "x");
  Json::Value table(Json::objectValue);
  // The table is keyed by source text first and by language second.
  table["确定"]["English"] = "OK";
  SetLangTable(table);
  SetLanguage("English");
  SetTextTranslateHook(&TranslateForOwner);
  SetPropertyDestroyHook(&ForgetOwnerText);
  EXPECT_EQ(TranslateControlText(&owner, QStringLiteral("确定")), "OK");
  // Translating also records the source text under the owner's address. The destroy hook has to
  // clear it, or a later object at that address would find the old text.
  EXPECT_EQ(OwnerSourceText(&owner), QStringLiteral("确定"));
  NotifyPropertyDestroyed(&owner);
  EXPECT_EQ(OwnerSourceText(&owner), "");
}

}  // namespace
}  // namespace penpanel
