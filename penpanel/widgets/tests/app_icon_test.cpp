/*
 * Tests icon lookup against a skin pack that holds a single green picture, zipped into a temporary
 * folder. The pack is written first, then opened, then its folder is selected; a lookup with no
 * icon of its own depends on that order to find the fallback picture.
 */
#include "penpanel/widgets/app_icon.h"

#include "penpanel/base/language.h"
#include "penpanel/widgets/tests/widget_test_util.h"
#include "penpanel/base/qt_zip.h"
#include "penpanel/widgets/skin_lookup.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QImage>

#include <fstream>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using AppIcon = penpanel_test::WidgetTest;

TEST_F(AppIcon, AllProgramsDocumentsAndPrograms) {
  testing_support::TempDir tmp;
  const QString pack = QString::fromStdString((tmp.path() / "Res.rs").string());
  {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    // The enclosing scope ends the writer before the pack is opened.
    ZipWriter w(pack);
    w.AddFile("skin/UI/UnkownApp.ico", png);
  }
  ASSERT_TRUE(OpenSkinPack(pack));
  SetSkinFolder("skin/UI/");

  EXPECT_TRUE(GetAppIcon(Translate(QString::fromUtf8(kAllProgramsText))).isNull());
  const auto doc = tmp.path() / "notes.txt";
  std::ofstream(doc) << "text";
  EXPECT_TRUE(GetFileIcon(QString::fromStdString(doc.string())).isNull());
  const QIcon unknown = GetAppIcon(QString::fromStdString(doc.string()));
  ASSERT_FALSE(unknown.isNull());
  // Equal cache keys mean both icons share the same data, so the fallback was not built twice.
  EXPECT_EQ(unknown.cacheKey(), GetUnknownAppIcon().cacheKey());  // kept for the process
  EXPECT_FALSE(GetAppIcon("/no/such/program").isNull());
}

}  // namespace
}  // namespace penpanel
