// The update check against a loopback server: the list read into its record,
// versions compared, bad lists refused, a hung server timed out.

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/net/tests/net_test_env.h"
#include "penpanel/net/update_info.h"
#include "penpanel/net/update_service.h"
#include "penpanel/net/virtual_server.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "foundation/json_helpers.h"
#include "tests/support/child_process.h"

using namespace penpanel;
using namespace penpanel_test;

namespace {

using UpdateCheck = NetTest;

namespace fj = foundation::json;

sUpdateInfo Info(const QString& newest, const QString& lowest = {}) {
  sUpdateInfo info;
  info.strVersion = newest;
  info.strLowestVersion = lowest;
  return info;
}

QString OwnVersion() { return GetFileVersionString(GetAppFilePath(), true); }

}  // namespace

TEST_F(UpdateCheck, VersionsCompareAsFourNumbers) {
  struct Case {
    const char* newest;
    const char* lowest;
    const char* current;
    int type;
  } cases[] = {
      {"1.2.3.4", "9.0.0.0", "1.2.3.4", UPDATE_TYPE_NOT_NEED},  // equal wins over lowest
      {"1.2.3.3", "", "1.2.3.4", UPDATE_TYPE_NOT_NEED},
      {"1.2.3.5", "", "1.2.3.4", UPDATE_TYPE_NORMAL},
      {"1.2.3.5", "1.2.3.5", "1.2.3.4", UPDATE_TYPE_FORCE},
      {"1.2.3.5", "1.2.3.4", "1.2.3.4", UPDATE_TYPE_NORMAL},
      {"2.0.0.0", "", "1.9.9.9", UPDATE_TYPE_NORMAL},
      {"1.10.0.0", "", "1.9.0.0", UPDATE_TYPE_NORMAL},  // numbers, not text
      {"9.9.9.9", "9.0.0.0", "", UPDATE_TYPE_NOT_NEED},  // no own version
      {"1.02.03.04", "", "1.2.3.4", UPDATE_TYPE_NOT_NEED},
      {"1.2", "", "1.1.9.9", UPDATE_TYPE_NORMAL},  // missing parts read as 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareVersions(Info(c.newest, c.lowest), c.current), c.type) << c.newest << " vs " << c.current;
  EXPECT_EQ(ParseVersion("1.x.-3.4.5"), (std::array<int32_t, 4>{1, 0, -3, 4}));
}

TEST_F(UpdateCheck, ListIsReadAndBadListsLeaveTheRecord) {
  sUpdateInfo info;
  ASSERT_TRUE(ParseUpdateInfo(R"({"Version":"2.0.0.1","SetupPackURL":"http://h/p.sh","LowestVersion":"1.0.0.0",
      "UpdateDescribeList":["a","b"],"ValidRegion":["CN","CN","US"],"InvalidRegion":["DE"],
      "SetupPackSize":1234,"UpdateType":3,"Other":{}})",
                              info));
  EXPECT_EQ(info.strVersion, "2.0.0.1");
  EXPECT_EQ(info.strSetupPackURL, "http://h/p.sh");
  EXPECT_EQ(info.strLowestVersion, "1.0.0.0");
  EXPECT_EQ(info.lstDescribe, QStringList({"a", "b"}));
  EXPECT_EQ(info.setValidRegion, (std::set<QString>{"CN", "US"}));
  EXPECT_EQ(info.setInvalidRegion, (std::set<QString>{"DE"}));
  EXPECT_EQ(info.nSetupPackSize, 1234);
  EXPECT_EQ(info.nUpdateType, 3);

  // Conversions the list allows.
  sUpdateInfo loose;
  ASSERT_TRUE(ParseUpdateInfo(R"({"Version":2,"SetupPackURL":true,"LowestVersion":null,
      "UpdateDescribeList":"not a list","SetupPackSize":12.9,"UpdateType":true})",
                              loose));
  EXPECT_EQ(loose.strVersion, "2");
  EXPECT_EQ(loose.strSetupPackURL, "true");
  EXPECT_TRUE(loose.lstDescribe.isEmpty());
  EXPECT_EQ(loose.nSetupPackSize, 12);
  EXPECT_EQ(loose.nUpdateType, 1);

  const char* bad[] = {
      "not json",
      "[1,2]",
      R"({"SetupPackURL":"u"})",
      R"({"Version":"1.0.0.0"})",
      R"({"Version":{"a":1},"SetupPackURL":"u"})",
      R"({"Version":"1","SetupPackURL":["u"]})",
      R"({"Version":"1","SetupPackURL":"u","SetupPackSize":"12"})",
      R"({"Version":"1","SetupPackURL":"u","UpdateType":[1]})",
      R"({"Version":"1","SetupPackURL":"u","SetupPackSize":4294967296})",
      R"({"Version":"1","SetupPackURL":"u","UpdateDescribeList":[{"x":1}]})",
      R"({"Version":"1","SetupPackURL":"u","ValidRegion":[["CN"]]})",
  };
  for (const char* text : bad) {
    sUpdateInfo kept = info;
    EXPECT_FALSE(ParseUpdateInfo(text, kept)) << text;
    EXPECT_EQ(kept.strVersion, "2.0.0.1") << text;
    EXPECT_EQ(kept.lstDescribe, QStringList({"a", "b"})) << text;
  }
  // A zero byte ends the text: what follows is not read.
  sUpdateInfo cut;
  EXPECT_TRUE(ParseUpdateInfo(QByteArray(R"({"Version":"3.0.0.0","SetupPackURL":"u"})") + '\0' + "garbage", cut));
  EXPECT_FALSE(ParseUpdateInfo(QByteArray(R"({"Version":"3.0.0.0",)") + '\0' + R"("SetupPackURL":"u"})", cut));
}

TEST_F(UpdateCheck, CheckAgainstServedLists) {
  HttpFixture server;
  ASSERT_TRUE(server.Started());
  const QString own = OwnVersion();
  ASSERT_FALSE(own.isEmpty());
  auto proxy = ZServerProxy::GetInstance();

  server.AddFile("normal.xml", R"({"Version":"999.0.0.0","SetupPackURL":"http://127.0.0.1/p.sh","ValidRegion":["ALL"]})");
  server.AddFile("force.xml", R"({"Version":"999.0.0.0","LowestVersion":"998.0.0.0","SetupPackURL":"u"})");
  server.AddFile("same.xml", QByteArray(R"({"Version":")") + own.toUtf8() + R"(","SetupPackURL":"u"})");
  server.AddFile("cut.xml", QByteArray(R"({"Version":"999.0.0.0",)") + '\0' + R"("SetupPackURL":"u"})");
  server.AddFile("kinds.xml", R"({"Version":"999.0.0.0","SetupPackURL":"u","UpdateType":"1"})");
  struct Case {
    QString path;
    int type;
    bool read;  // the list was fetched and read
  } cases[] = {
      {"/files/normal.xml", UPDATE_TYPE_NORMAL, true},
      {"/files/force.xml", UPDATE_TYPE_FORCE, true},
      {"/files/same.xml", UPDATE_TYPE_NOT_NEED, true},
      {"/files/cut.xml", UPDATE_TYPE_NOT_NEED, false},
      {"/files/kinds.xml", UPDATE_TYPE_NOT_NEED, false},
      {"/files/missing.xml", UPDATE_TYPE_NOT_NEED, false},
      {"/status/500", UPDATE_TYPE_NOT_NEED, false},
      {"/redir/1/files/normal.xml", UPDATE_TYPE_NOT_NEED, false},  // redirects are not followed
  };
  for (const Case& c : cases) {
    proxy->SetUpdateListUrl(server.Url(c.path));
    sUpdateInfo info;
    QString current = "unchanged";
    bool read = !c.read;
    EXPECT_EQ(CheckUpdateType(info, current, &read), c.type) << c.path.toStdString();
    EXPECT_EQ(read, c.read) << c.path.toStdString();
    if (c.type != UPDATE_TYPE_NOT_NEED) EXPECT_EQ(current, own);
  }
  // Nothing listening: the check failed.
  proxy->SetUpdateListUrl(QStringLiteral("http://127.0.0.1:1/list.xml"));
  sUpdateInfo unreachable;
  QString current;
  bool read = true;
  EXPECT_EQ(CheckUpdateType(unreachable, current, &read), UPDATE_TYPE_NOT_NEED);
  EXPECT_FALSE(read);
  EXPECT_EQ(server.Count("GET", "/redir/"), 1);

  // The background worker's service hands the offer over.
  proxy->SetUpdateListUrl(server.Url("/files/normal.xml"));
  UpdateOffer offer;
  ZUpdateService().CheckUpdate(offer);
  EXPECT_EQ(offer.type, UPDATE_TYPE_NORMAL);
  EXPECT_EQ(offer.downUrl, "http://127.0.0.1/p.sh");
  EXPECT_EQ(offer.validRegions, QStringList({"ALL"}));
}

TEST_F(UpdateCheck, BackgroundWorkerPostsTheOffer) {
  HttpFixture server;
  ASSERT_TRUE(server.Started());
  server.AddFile("all.xml", R"({"Version":"999.0.0.0","SetupPackURL":"http://h/setup.sh","ValidRegion":["ALL"]})");
  server.AddFile("nowhere.xml", R"({"Version":"999.0.0.0","SetupPackURL":"http://h/setup.sh","ValidRegion":["XX"]})");
  BusRecorder bus{{msg::AppNeedUpdate, msg::AppNotNeedUpdate, msg::AppUpdateCheckFailed}};
  ZUser user;
  user.SetUpdateService(std::make_unique<ZUpdateService>());
  ZServerProxy::GetInstance()->SetUpdateListUrl(server.Url("/files/all.xml"));
  user.PostUpdateQuery(7, "SILENCE");
  ASSERT_TRUE(PumpUntil([&] { return bus.records.size() == 1; }, 30000));
  ASSERT_EQ(bus.Count(msg::AppNeedUpdate), 1);
  const Json::Value& offer = bus.Last(msg::AppNeedUpdate)->param;
  EXPECT_EQ(offer["DownURL"].asString(), "http://h/setup.sh");
  EXPECT_EQ(offer["SenderID"].asInt64(), 7);
  EXPECT_EQ(offer["ControlParam"].asString(), "SILENCE");

  ZServerProxy::GetInstance()->SetUpdateListUrl(server.Url("/files/nowhere.xml"));
  user.PostUpdateQuery(8, "");
  ASSERT_TRUE(PumpUntil([&] { return bus.records.size() == 2; }, 30000));
  EXPECT_EQ(bus.Count(msg::AppNotNeedUpdate), 1);

  // A list that cannot be fetched is a failed check, never "no update".
  ZServerProxy::GetInstance()->SetUpdateListUrl(QStringLiteral("http://127.0.0.1:1/list.xml"));
  user.PostUpdateQuery(9, "");
  ASSERT_TRUE(PumpUntil([&] { return bus.records.size() == 3; }, 30000));
  EXPECT_EQ(bus.Count(msg::AppUpdateCheckFailed), 1);
  EXPECT_EQ(bus.Last(msg::AppUpdateCheckFailed)->param["SenderID"].asInt64(), 9);
}

// The version the About page shows is the one the check compares: a list whose
// newest version is the shipped one offers nothing, whatever its lowest.
TEST_F(UpdateCheck, TheShippedVersionIsCurrent) {
  const QString shipped = QString::fromStdString(
      fj::GetString(ZResPack(QString::fromStdString(testing_support::BinPath("Res.rs").string()))
                        .ReadJson(QStringLiteral("cfg/AppCfg.json")),
                    "RegDisplayVersion"));
  ASSERT_FALSE(shipped.isEmpty());
  EXPECT_EQ(OwnVersion(), shipped);
  auto next = ParseVersion(shipped);
  const QString newer = QStringLiteral("%1.%2.%3.%4").arg(next[0]).arg(next[1]).arg(next[2]).arg(next[3] + 1);
  HttpFixture server;
  ASSERT_TRUE(server.Started());
  server.AddFile("current.xml", (R"({"Version":")" + shipped + R"(","LowestVersion":")" + shipped +
                                 R"(","SetupPackURL":"u"})").toUtf8());
  server.AddFile("low.xml", (R"({"Version":")" + shipped + R"(","LowestVersion":"2.0.0.0","SetupPackURL":"u"})").toUtf8());
  server.AddFile("newer.xml", (R"({"Version":")" + newer + R"(","LowestVersion":")" + shipped +
                               R"(","SetupPackURL":"u"})").toUtf8());
  const struct {
    const char* path;
    int type;
  } cases[] = {{"/files/current.xml", UPDATE_TYPE_NOT_NEED},
               {"/files/low.xml", UPDATE_TYPE_NOT_NEED},
               {"/files/newer.xml", UPDATE_TYPE_NORMAL}};
  for (const auto& c : cases) {
    ZServerProxy::GetInstance()->SetUpdateListUrl(server.Url(c.path));
    sUpdateInfo info;
    QString current;
    EXPECT_EQ(CheckUpdateType(info, current), c.type) << c.path;
    EXPECT_EQ(current, shipped);
  }
}

TEST_F(UpdateCheck, HungServerTimesOut) {
  HttpFixture server;
  ASSERT_TRUE(server.Started());
  SetNetTransferTimeout(700);
  ZServerProxy::GetInstance()->SetUpdateListUrl(server.Url("/hang"));
  QElapsedTimer clock;
  clock.start();
  sUpdateInfo info;
  QString current;
  EXPECT_EQ(CheckUpdateType(info, current), UPDATE_TYPE_NOT_NEED);
  EXPECT_LT(clock.elapsed(), 60000);
  EXPECT_EQ(server.Count("GET", "/hang"), 1);
}

// A body without end is cut at the size limit, one that keeps trickling at the
// time limit (the transfer time-out never fires for it): either reply is
// empty. The log holds an excerpt of a reply, never all of it.
TEST_F(UpdateCheck, EndlessAndTricklingRepliesAreCutAndLoggedInPart) {
  HttpFixture server;
  ASSERT_TRUE(server.Started());
  testing_support::TempDir logs;
  ASSERT_TRUE(TheLogFile().Open(QString::fromStdString((logs.path() / "net.txt").string()), true));
  const QString logPath = TheLogFile().GetFileName();
  auto proxy = ZServerProxy::GetInstance();
  for (const char* path : {"/endless", "/trickle"}) {
    const QByteArray body = proxy->HttpGet(server.Url(path));
    EXPECT_TRUE(body.isEmpty()) << path << ": " << body.size() << " bytes kept";
    EXPECT_EQ(server.Count("GET", path), 1);
  }

  server.AddFile("long.xml", QByteArray(200000, 'x'));  // under the size limit, and no list
  proxy->SetUpdateListUrl(server.Url("/files/long.xml"));
  sUpdateInfo info;
  QString current;
  EXPECT_EQ(CheckUpdateType(info, current), UPDATE_TYPE_NOT_NEED);
  const QString log = QString::fromUtf8(ReadAll(logPath));
  EXPECT_TRUE(log.contains(QString::fromUtf8("获取最新版本信息Json:xxxx"))) << log.left(2000).toStdString();
  EXPECT_LT(log.size(), 5000);
}

TEST_F(UpdateCheck, PluginListHoldsNoBuiltInRecord) {
  EXPECT_TRUE(QueryNetPluginList());
  std::vector<sNetPluginInfo> list(3);
  EXPECT_TRUE(GetNetPluginList(list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ZServerProxy::GetInstance()->ReportPluginState("0123456789abcdef", true), "success");
  const QList<QSslError> errors{QSslError(QSslError::CertificateExpired), QSslError(QSslError::HostNameMismatch)};
  EXPECT_EQ(SslErrorText(errors), QString::fromUtf8("SSL错误: ") + errors[0].errorString() + ", " + errors[1].errorString());
}

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
