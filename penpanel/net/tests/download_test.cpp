// Download items against a loopback server: size probe, range resume,
// redirects, pause and continue, and servers that misbehave.

#include "penpanel/net/down_item.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/net/tests/net_test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace penpanel;
using namespace penpanel_test;

namespace {

using DownloadRules = NetTest;

// Has to stay above 100000, the longest partial file the resume test writes.
constexpr int kFileSize = 300000;

// Fixture with a loopback server that offers f.bin, a target path in a temporary folder and a
// recorder for the three messages of a download item. Run takes an item from start to end, so a
// test can compare status, file content, requests and messages afterwards.
class Download : public NetTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no download is tried
    // without a server.
    ASSERT_TRUE(server.Started());
    server.AddFile("f.bin", PatternBytes(kFileSize));
    // The folder out is not made here. Write makes it; tests that do not call Write also check
    // that the item does.
    target = QString::fromStdString((dir.path() / "out" / "f.bin").string());
  }
  void TearDown() override {
    // A failed download may leave its message box open, and a later test that looks for such a box
    // would find the wrong one.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ZDownItemInfoBox") w->close();
    QCoreApplication::processEvents();
  }
  // Starts the item and waits as the item's users do.
  int Run(ZDownItem& item, const sDownInfo& info) {
    const int code = item.Start(info);
    if (code != kStartOk)
      item.HandleFinished();
    else
      item.WaitForReply();
    // Messages wait in a queue, so counts are final only once it is empty.
    PumpUntil([] { return PendingCmdMsgCount() == 0; });
    return code;
  }
  std::string LastRange() const {
    std::string range = "none";
    // Keeps the range of the last GET and passes over the HEAD probes; none means that no transfer
    // was asked for.
    for (const auto& r : server.Requests())
      if (r["method"].asString() == "GET") range = r["range"].asString();
    return range;
  }
  void Write(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }

  HttpFixture server;
  testing_support::TempDir dir;
  QString target;
  BusRecorder bus{{msg::MSG_ZDownItem_DownProgress, msg::MSG_ZDownItem_DownFinished, msg::MSG_ZDownItem_DownFail}};
};

}  // namespace

// HEAD learns the size and GET then fetches the bytes. A new file, too, is asked for with a range,
// one that starts at 0.
TEST_F(Download, NewFileAsksFromZeroAndCompletes) {
  ZDownItem item;
  EXPECT_EQ(Run(item, sDownInfo(server.Url("/files/f.bin"), target)), kStartOk);
  const sDownInfo info = item.GetInfo();
  EXPECT_EQ(info.nStatus, kDownStatusComplete);
  EXPECT_EQ(info.nFileSize, kFileSize);
  EXPECT_EQ(info.nHadDownSize, kFileSize);
  EXPECT_EQ(ReadAll(target), PatternBytes(kFileSize));
  EXPECT_EQ(server.Count("HEAD", "/files/f.bin"), 1);
  EXPECT_EQ(LastRange(), "bytes=0-");
  // How many progress messages come depends on how the data arrives, so one is enough here, while
  // the finish must be announced exactly once.
  EXPECT_GE(bus.Count(msg::MSG_ZDownItem_DownProgress), 1);
  ASSERT_EQ(bus.Count(msg::MSG_ZDownItem_DownFinished), 1);
  const auto* finished = bus.Last(msg::MSG_ZDownItem_DownFinished);
  EXPECT_EQ(finished->a1, item.Identity());
  EXPECT_EQ(finished->param["nStatus"].asInt(), kDownStatusComplete);
  EXPECT_EQ(finished->param["strFileFullName"].asString(), target.toStdString());
}

TEST_F(Download, PartialFileResumesOnlyWhenItHoldsTheCountedBytes) {
  struct Case {
    int onDisk;
    int counted;
    const char* range;
  } cases[] = {
      {100000, 100000, "bytes=100000-"},  // resumes, appending
      {50000, 100000, "bytes=0-"},        // other size: restarts
      {kFileSize, kFileSize, "bytes=0-"}, // already whole: restarts
      {-1, 100000, "bytes=0-"},           // nothing on disk: starts at 0
  };
  for (const Case& c : cases) {
    QFile::remove(target);
    // A count of -1 leaves no file. Otherwise the file holds the first bytes of the pattern, so a
    // right resume joins up: 100000 on disk plus 200000 fetched give the 300000 compared below.
    if (c.onDisk >= 0) Write(PatternBytes(kFileSize).left(c.onDisk));
    sDownInfo info(server.Url("/files/f.bin"), target);
    info.nHadDownSize = c.counted;
    ZDownItem item;
    EXPECT_EQ(Run(item, info), kStartOk);
    // The range tells a resume from a restart, which the finished file cannot, as both end with
    // the same content.
    EXPECT_EQ(LastRange(), c.range) << c.onDisk;
    EXPECT_EQ(item.GetInfo().nStatus, kDownStatusComplete) << c.onDisk;
    EXPECT_EQ(ReadAll(target), PatternBytes(kFileSize)) << c.onDisk;
  }
}

TEST_F(Download, ServerIgnoringRangeEndsFailedWithoutACorruptFile) {
  Write(PatternBytes(kFileSize).left(1000));
  sDownInfo info(server.Url("/norange/f.bin"), target);
  info.nHadDownSize = 1000;
  ZDownItem item;
  // The start succeeds because the size probe does; the fault shows in the transfer.
  EXPECT_EQ(Run(item, info), kStartOk);
  EXPECT_EQ(LastRange(), "bytes=1000-");
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusFailed);
  // The whole file appended to the 1000 bytes would make 301000, so the item fails and the old
  // partial file goes as well.
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(bus.Count(msg::MSG_ZDownItem_DownFinished), 1);
}

TEST_F(Download, RedirectsLeadToTheFile) {
  for (const char* path : {"/redir/3/files/f.bin", "/relredir/f.bin"}) {
    QFile::remove(target);
    ZDownItem item;
    EXPECT_EQ(Run(item, sDownInfo(server.Url(path), target)), kStartOk) << path;
    EXPECT_EQ(item.GetInfo().nStatus, kDownStatusComplete) << path;
    // The record ends with the address the redirects led to. ZNetImgDownLoadCenter::HandlePack
    // therefore puts the requested one back before it tells the widgets.
    EXPECT_EQ(item.GetInfo().strURL, server.Url("/files/f.bin")) << path;
    EXPECT_EQ(ReadAll(target), PatternBytes(kFileSize)) << path;
  }
}

TEST_F(Download, ProbeFailuresGiveStartCodeOne) {
  // Keeps the wait for the path that never answers at about 3 seconds instead of the default 30.
  SetNetTransferTimeout(3000);
  const QString cases[] = {
      "/nolength/f.bin",                  // no Content-Length
      "/status/404",                      // no file
      "/status/400",                      // 4xx is no redirect
      "/loop",                            // redirect loop
      "/redir/12/files/f.bin",            // more than ten redirects
      "/absredir?to=ftp://127.0.0.1/f",  // not http
      "/hang",                            // never answers
  };
  for (const QString& path : cases) {
    ZDownItem item;
    // Emptied for each path, so that the count of one finish message below belongs to this path.
    bus.records.clear();
    EXPECT_EQ(Run(item, sDownInfo(server.Url(path), target)), kStartNoSize) << path.toStdString();
    const sDownInfo info = item.GetInfo();
    EXPECT_EQ(info.strErrMsg, "ErrCode=1");
    EXPECT_EQ(info.nStatus, kDownStatusPaused);  // a new record ends by its byte counts
    EXPECT_EQ(bus.Count(msg::MSG_ZDownItem_DownFinished), 1);
  }
  // The prefix / matches whatever was requested: a failed probe is followed by no transfer.
  EXPECT_EQ(server.Count("GET", "/"), 0);
  // Ten redirects are followed, so there are eleven requests: the first one and one for each
  // redirect.
  EXPECT_EQ(server.Count("HEAD", "/loop"), kMaxRedirects + 1);
  EXPECT_EQ(server.Count("HEAD", "/redir/"), kMaxRedirects + 1);
}

// A server that sends more than it announced: nothing past the announced
// size is written, and the download ends failed without a file. Sizes beyond
// any download of ours are refused before a transfer starts.
TEST_F(Download, NothingPastTheAnnouncedSizeAndNoHugeSizes) {
  ZDownItem item;
  EXPECT_EQ(Run(item, sDownInfo(server.Url("/claim/100"), target)), kStartOk);
  // The highest byte count reported in a progress message; a single one above 100 would show that
  // surplus data had been counted.
  int64_t most = 0;
  for (const auto& m : bus.records)
    if (m.name == msg::MSG_ZDownItem_DownProgress) most = std::max<int64_t>(most, m.param["nHadDownSize"].asInt64());
  EXPECT_LE(most, 100);
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusFailed);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(bus.Count(msg::MSG_ZDownItem_DownFinished), 1);

  // One byte above the limit, and 10737418240 bytes. The cast comes before the shift, as 10 << 30
  // does not fit an int.
  for (const int64_t size : {kMaxDownBytes + 1, int64_t(10) << 30}) {
    ZDownItem huge;
    EXPECT_EQ(Run(huge, sDownInfo(server.Url(QString("/claim/%1").arg(size)), target)), kStartNoSize) << size;
    EXPECT_EQ(huge.GetInfo().strErrMsg, "ErrCode=1");
  }
  // The one GET belongs to the claim of 100 bytes; the huge claims ended at the probe.
  EXPECT_EQ(server.Count("GET", "/claim/"), 1);
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Download, StalledTransferTimesOutAndFails) {
  SetNetTransferTimeout(2500);
  ZDownItem item;
  EXPECT_EQ(Run(item, sDownInfo(server.Url("/stall/f.bin"), target)), kStartOk);
  const sDownInfo info = item.GetInfo();
  EXPECT_EQ(info.nStatus, kDownStatusFailed);
  // Here the transfer itself broke off, so the item has an error text and posts the fail message
  // besides the finish message.
  EXPECT_FALSE(info.strErrMsg.isEmpty());
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(bus.Count(msg::MSG_ZDownItem_DownFail), 1);
  // The box may appear only after further events, so the test keeps pumping until it is visible.
  EXPECT_TRUE(PumpUntil([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ZDownItemInfoBox" && w->isVisible()) return true;
    return false;
  }));
}

TEST_F(Download, PauseKeepsTheFileAndContinueResumes) {
  ZDownItem item;
  ASSERT_EQ(item.Start(sDownInfo(server.Url("/drip/f.bin"), target)), kStartOk);
  // Pausing before data has arrived would leave nothing to resume, and the range would start at 0.
  ASSERT_TRUE(PumpUntil([&] { return item.GetInfo().nHadDownSize > 0; }));
  item.Pause();
  const sDownInfo paused = item.GetInfo();
  EXPECT_EQ(paused.nStatus, kDownStatusPaused);
  EXPECT_FALSE(item.IsRunning());
  // The file and the count must agree, since a continued download appends only when both are
  // equal.
  EXPECT_EQ(QFileInfo(target).size(), paused.nHadDownSize);
  item.Pause();  // not downloading: nothing changes
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusPaused);

  EXPECT_EQ(item.Continue(), kStartOk);
  // The first call has already started the transfer, so a second one is refused and must not
  // disturb it.
  EXPECT_EQ(item.Continue(), kStartRunning);
  item.WaitForReply();
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusComplete);
  // Paused at 4096 bytes, for example, the transfer goes on with bytes=4096- and not from the
  // start.
  EXPECT_EQ(LastRange(), "bytes=" + std::to_string(paused.nHadDownSize) + "-");
  EXPECT_EQ(ReadAll(target), PatternBytes(kFileSize));
}

TEST_F(Download, SecondStartOfARunningItem) {
  ZDownItem item;
  const sDownInfo info(server.Url("/drip/f.bin"), target);
  ASSERT_EQ(item.Start(info), kStartOk);
  EXPECT_EQ(item.Start(info), kStartRunning);
  // The refused start still leaves its code in the record of the running item.
  EXPECT_EQ(item.GetInfo().strErrMsg, "ErrCode=4");
  item.HandleFinished();  // the user's follow-up: ends by the byte counts
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusPaused);
  EXPECT_FALSE(item.IsRunning());
  item.Cancel();
  // Cancel sets its status on an item that no longer runs, too.
  EXPECT_EQ(item.GetInfo().nStatus, kDownStatusCancelled);
}

TEST_F(Download, FinalAddressAfterRedirects) {
  QString finalUrl = "untouched";
  EXPECT_TRUE(GetFinalUrl(server.Url("/redir/2/files/f.bin"), finalUrl));
  EXPECT_EQ(finalUrl, server.Url("/files/f.bin"));
  // Neither failure may write to finalUrl: the comparison below expects the address that the first
  // call found.
  EXPECT_FALSE(GetFinalUrl(server.Url("/status/404"), finalUrl));
  EXPECT_FALSE(GetFinalUrl(server.Url("/loop"), finalUrl));
  EXPECT_EQ(finalUrl, server.Url("/files/f.bin"));
  // The address is found with HEAD requests alone, so no content is fetched.
  EXPECT_EQ(server.Count("GET", "/"), 0);
}

TEST_F(Download, ToFolderNamesTheFileAfterTheAddress) {
  server.AddFile("index", PatternBytes(5000));
  const QString folder = QString::fromStdString((dir.path() / "folder").string());
  // The address ends in a slash and names no file, so index.html is used. The second round finds
  // that name taken and gets index(1).html, which leaves the first file as it was.
  for (const char* expected : {"index.html", "index(1).html"}) {
    ZDownItem item;
    ASSERT_EQ(item.StartToFolder(server.Url("/"), folder), kStartOk);
    item.WaitForReply();
    EXPECT_EQ(item.GetInfo().strFileFullName, folder + "/" + expected);
    EXPECT_EQ(ReadAll(folder + "/" + expected), PatternBytes(5000));
  }
}

// Works on addresses alone, with no request sent, so the host names need not exist.
TEST_F(DownloadRules, RedirectTargets) {
  struct Case {
    const char* from;
    const char* location;
    const char* target;  // empty: refused
  } cases[] = {
      {"http://a:1/x/y", "/z", "http://a:1/z"},
      {"http://a:1/x/y", "z", "http://a:1/x/z"},
      {"http://a/x", "https://b/y", "https://b/y"},
      {"https://a/x", "http://a/y", ""},  // downgrade
      {"https://a/x", "/y", "https://a/y"},
      {"http://a/x", "ftp://a/y", ""},
      {"http://a/x", "file:///etc/passwd", ""},
      {"http://a/x", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveRedirect(QUrl(c.from), c.location).toString().toStdString(), c.target) << c.location;
  // The length 8 is given because a QByteArray made from the bare literal would end at the NUL,
  // and the cut in ResolveRedirect would go untested.
  EXPECT_EQ(ResolveRedirect(QUrl("http://a/x"), QByteArray("/ok\0/bad", 8)).toString(), "http://a/ok");
}

TEST_F(DownloadRules, RecordCopiesAndJson) {
  sDownInfo a("http://h/f", "/tmp/f");
  a.nFileSize = 10;
  a.nHadDownSize = 4;
  a.nStatus = kDownStatusPaused;
  a.strErrMsg = "theirs";
  sDownInfo b;
  b.strErrMsg = "mine";
  b = a;
  // Assignment copies the counts but leaves the error text of the target alone; the way through
  // JSON below carries the text along.
  EXPECT_EQ(b.strErrMsg, "mine");
  EXPECT_EQ(b.nHadDownSize, 4);

  sDownInfo c;
  ASSERT_TRUE(c.FromJson(a.ToJson()));
  EXPECT_EQ(c.strErrMsg, "theirs");
  EXPECT_EQ(c.nStatus, kDownStatusPaused);
  EXPECT_EQ(c.nTime, a.nTime);
  Json::Value partial = a.ToJson();
  partial.removeMember("nHadDownSize");
  sDownInfo d;
  EXPECT_FALSE(d.FromJson(partial));
  // The partial record does hold a paused status, yet d keeps its default: input that lacks a
  // field is refused before the status is taken over.
  EXPECT_EQ(d.nStatus, kDownStatusNotStarted);
  Json::Value wrong = a.ToJson();
  // A number given as text is refused, not converted.
  wrong["nFileSize"] = "10";
  EXPECT_FALSE(d.FromJson(wrong));
  // Has to change together with the list of MIME types.
  EXPECT_EQ(GetMimeTypeList().size(), 18);
}

// A time-out a test shortened belongs to its network state: the next state
// starts with the default again.
TEST(NetAccess, EachNetworkStateStartsWithTheDefaultTimeOut) {
  {
    // Ends with the inner block and takes the 700 ms with it, so the second state is a new one.
    NetState first;
    SetNetTransferTimeout(700);
    EXPECT_EQ(MakeNetRequest(QUrl("http://127.0.0.1/")).transferTimeout(), 700);
  }
  NetState second;
  EXPECT_EQ(GetNetTransferTimeout(), kNetTransferTimeoutMs);
  EXPECT_EQ(MakeNetRequest(QUrl("http://127.0.0.1/")).transferTimeout(), kNetTransferTimeoutMs);
  // Zero must bring the default back, as Qt would take it for no time-out.
  SetNetTransferTimeout(0);
  EXPECT_EQ(GetNetTransferTimeout(), kNetTransferTimeoutMs);
}

// Registered during static initialisation, so the environment is known before the tests run.
// Googletest owns the object; the pointer merely gives the call a place at namespace scope.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
