// Network pictures: cache names, the placeholder, the picture downloaded once
// by the download centre and shown by every widget of its address.

#include "penpanel/base/app_dirs.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/net/tests/net_test_env.h"
#include "penpanel/widgets/tests/widget_test_util.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

using namespace penpanel;
using namespace penpanel_test;

namespace {

QByteArray Png(QColor color) {
  QImage image(40, 30, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QString Md5Utf16(const QString& text) {
  QByteArray bytes;
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xff));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

std::unique_ptr<QImage> Placeholder() {
  auto image = std::make_unique<QImage>(40, 30, QImage::Format_ARGB32);
  image->fill(Qt::gray);
  return image;
}

QRgb Centre(ZNetImgUI& w) {
  const QImage shot = Render(w);
  return shot.pixel(shot.width() / 2, shot.height() / 2);
}

// The pictures are controls: each test has the controls' defaults and the skin
// look-up too.
class NetImg : public NetTest {
  InstalledSkinLookup m_Skin;
  InstalledControlDefaults m_Controls;

 protected:
  ~NetImg() override { DeleteDeferred(); }
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    folder = QString::fromStdString((dir.path() / "NetImg").string());
    SetNetImgDir(folder);
    server.AddFile("logo.png", Png(Qt::red));
  }
  HttpFixture server;
  testing_support::TempDir dir;
  QString folder;
  BusRecorder bus{{msg::ImgDownFinshed}};
};

}  // namespace

TEST_F(NetImg, CacheNamesFollowTheAddress) {
  struct Case {
    const char* url;
    const char* ext;
  } cases[] = {
      {"http://h/a/logo.png", ".png"},
      {"http://h/a/logo.png?size=2", ".jpg"},
      {"http://h/a/logo", ".jpg"},
      {"http://h/a.dir/logo", ".jpg"},
      {"http://h/a/logo.JPEG", ".JPEG"},
      {"http://h/a/logo.", ".jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetNetImgSavePath(c.url), folder + "/" + Md5Utf16(c.url) + c.ext) << c.url;
  for (auto [text, alnum] : {std::pair{"png", true}, {"PnG2", true}, {"", false}, {"p-g", false}, {"ü", false}})
    EXPECT_EQ(IsAlnumText(QString::fromUtf8(text)), alnum) << text;

  SetNetImgDir("/proc/self/no/such/folder");
  EXPECT_EQ(GetNetImgDir(), GetAppDir() + "/NetImg");
}

TEST_F(NetImg, PictureIsFetchedOnceAndShownByEveryWidgetOfItsAddress) {
  const QString url = server.Url("/files/logo.png");
  ZNetImgUI first(Placeholder(), url);
  ZNetImgUI second(Placeholder(), url);
  for (ZNetImgUI* w : {&first, &second}) w->resize(80, 60);
  const QImage before = Render(first);
  EXPECT_EQ(Centre(first), QColor(Qt::gray).rgb());

  ASSERT_TRUE(PumpUntil([&] { return Centre(first) == QColor(Qt::red).rgb(); }, 30000));
  EXPECT_EQ(Centre(second), QColor(Qt::red).rgb());
  EXPECT_EQ(first.GetCachePath(), GetNetImgSavePath(url));
  EXPECT_EQ(ReadAll(first.GetCachePath()), Png(Qt::red));
  ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::ImgDownFinshed) == 2; }, 30000));
  EXPECT_FALSE(QFile::exists(first.GetCachePath() + ".temp"));
  EXPECT_EQ(server.Count("GET", "/files/logo.png"), 2);  // two widgets queued two downloads

  // A cached picture shows at once, without a request.
  ZNetImgUI third(Placeholder(), url);
  third.resize(80, 60);
  EXPECT_EQ(Centre(third), QColor(Qt::red).rgb());
  // Downloads run one after the other: once a later one asked the server (a HEAD first), any of the third's had.
  ZNetImgUI later(Placeholder(), server.Url("/status/404"));
  ASSERT_TRUE(PumpUntil([&] { return server.Count("HEAD", "/status/404") == 1; }, 30000));
  EXPECT_EQ(server.Count("GET", "/files/logo.png"), 2);

  // The screenshot: placeholder, then the downloaded picture.
  QImage sheet(180, 70, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(5, 5, before);
  painter.drawImage(95, 5, Render(first));
  painter.end();
  QDir().mkpath(PENSUITE_SCREENS_DIR);
  EXPECT_TRUE(sheet.save(QString(PENSUITE_SCREENS_DIR) + "/net_img.png"));
}

TEST_F(NetImg, EmptyCacheIsFetchedAgainAndOtherAddressesChangeNothing) {
  const QString url = server.Url("/files/logo.png");
  QDir().mkpath(folder);
  QFile(GetNetImgSavePath(url)).open(QIODevice::WriteOnly);  // 0 bytes
  ZNetImgUI w(Placeholder(), url);
  w.resize(80, 60);
  ASSERT_TRUE(PumpUntil([&] { return Centre(w) == QColor(Qt::red).rgb(); }, 30000));

  const QString blue = QString::fromStdString((dir.path() / "blue.png").string());
  QFile f(blue);
  f.open(QIODevice::WriteOnly);
  f.write(Png(Qt::blue));
  f.close();
  ZNetImgUI other(blue, server.Url("/status/404"));
  other.resize(80, 60);
  EXPECT_EQ(Centre(other), QColor(Qt::blue).rgb());
  other.SetUrl("ftp://127.0.0.1/logo.png");  // not http: ignored
  EXPECT_EQ(other.GetUrl(), server.Url("/status/404"));
  other.SetUrl("HTTPS://127.0.0.1:1/x.png");  // accepted; the download fails quietly
  EXPECT_EQ(other.GetUrl(), "HTTPS://127.0.0.1:1/x.png");
  w.SetUrl(QString());  // empty: the default picture (none for this widget)
  // Downloads run one after the other: a later one answered means the failing one is over.
  ZNetImgUI later(Placeholder(), server.Url("/status/404"));
  ASSERT_TRUE(PumpUntil([&] { return server.Count("HEAD", "/status/404") == 2; }, 30000));
  QCoreApplication::processEvents();
  EXPECT_EQ(Centre(other), QColor(Qt::blue).rgb());
  EXPECT_EQ(w.GetUrl(), url);
}

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// The picture folder belongs to the network state that set it: the next one
// starts in the program folder's "NetImg" again.
TEST(NetImgFolder, EachNetworkStateKeepsItsOwnPictureFolder) {
  testing_support::TempDir dir;
  const QString folder = QString::fromStdString((dir.path() / "pictures").string());
  {
    NetState first;
    SetNetImgDir(folder);
    EXPECT_EQ(GetNetImgDir(), folder);
    EXPECT_TRUE(GetNetImgSavePath("http://h/a.png").startsWith(folder + "/"));
  }
  NetState second;
  EXPECT_EQ(GetNetImgDir(), GetAppDir() + "/NetImg");
}

// A picture fetched again replaces the cached one in one step: a widget
// loading it meanwhile always finds the whole picture.
TEST_F(NetImg, RefetchedPictureIsNeverMissingWhileReplaced) {
  const QString url = server.Url("/files/logo.png");
  const QString path = GetNetImgSavePath(url);
  QDir().mkpath(folder);
  QFile cached(path);
  ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
  cached.write(Png(Qt::red));
  cached.close();
  constexpr int kFetches = 40;
  for (int i = 0; i < kFetches; ++i) TheNetImgDownLoadCenter().AddDownTask(url, path);
  int missing = 0;
  QElapsedTimer waited;
  waited.start();
  while (bus.Count(msg::ImgDownFinshed) < kFetches && waited.elapsed() < 60000) {
    if (ReadAll(path) != Png(Qt::red)) ++missing;
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(bus.Count(msg::ImgDownFinshed), kFetches);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(server.Count("GET", "/files/logo.png"), kFetches);
}
