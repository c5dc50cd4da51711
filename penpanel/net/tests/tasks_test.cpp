// Task threads and the download owner: ids, tracking, stopping, and
// downloads paused, continued and removed by address from the GUI thread.

#include "penpanel/net/down_item.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/task_manager.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/net/tests/net_test_env.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

using namespace penpanel;
using namespace penpanel_test;

namespace {

using TaskManager = NetTest;

// Guards g_SeenThreads, which task threads fill and the test thread reads.
std::mutex g_SeenLock;
std::set<QThread*> g_SeenThreads;
// The gate that Block waits at. It is shared by the whole process, so a test using it closes it
// first.
std::atomic<bool> g_Release{false};

void Noop(Json::Value&) {}
void RecordThread(Json::Value&) {
  std::lock_guard<std::mutex> lock(g_SeenLock);
  g_SeenThreads.insert(QThread::currentThread());
}
// Changes the parameter in place, which is how a task hands back its result.
void Double(Json::Value& p) { p["n"] = p["n"].asInt() * 2; }
void Block(Json::Value&) {
  while (!g_Release) QThread::msleep(2);
}

// Collects the reports of finished tasks. The lock lets a test poll Count while task threads may
// still be adding entries.
class Receiver : public ITaskNotify {
 public:
  void OnTaskFinished(int64_t id, const Json::Value& param) override {
    std::lock_guard<std::mutex> lock(m);
    finished.emplace_back(id, param);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(m);
    return finished.size();
  }
  std::mutex m;
  std::vector<std::pair<int64_t, Json::Value>> finished;
};

}  // namespace

// Runs first: the process's first task ids.
TEST_F(TaskManager, IdsComeFromOneCounterFrom100) {
  // Neither manager is started, so the tasks just queue. Both draw on one counter: a gets 100, b
  // gets 101, and the null function is refused with 0 without using up a number, so the next id is
  // 102.
  ZTaskManager a;
  ZTaskManager b;
  EXPECT_EQ(a.AddTask(&Noop, Json::Value(), false), 100);
  EXPECT_EQ(b.AddTask(&Noop, Json::Value(), false), 101);
  EXPECT_EQ(a.AddTask(nullptr, Json::Value(), true), 0);
  EXPECT_EQ(a.AddTask(&Noop, Json::Value(), false), 102);
}

TEST_F(TaskManager, OneThreadAtLeastAndStartOnce) {
  ZTaskManager tasks;
  // Zero threads is raised to one, and the second Start changes nothing: six tasks are seen on a
  // single thread, not on four.
  tasks.Start(0);
  tasks.Start(4);
  Receiver receiver;
  tasks.SetNotify(&receiver);
  // The tasks are tracked (last argument true) because only then does the receiver hear of them,
  // and the wait below counts its reports.
  for (int i = 0; i < 6; ++i) tasks.AddTask(&RecordThread, Json::Value(), true);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return receiver.Count() == 6; }, 20000));
  std::lock_guard<std::mutex> lock(g_SeenLock);
  EXPECT_EQ(g_SeenThreads.size(), 1u);
}

TEST_F(TaskManager, TrackedTasksReportTheirChangedParameter) {
  ZTaskManager tasks;
  Receiver receiver;
  tasks.SetNotify(&receiver);
  tasks.Start(2);
  Json::Value param;
  param["n"] = 21;
  // Both tasks start from 21. The tracked one must end at 42; a value shared between them could
  // have been doubled twice, to 84.
  tasks.AddTask(&Double, param, false);
  const int64_t tracked = tasks.AddTask(&Double, param, true);
  Json::Value task;
  // Waiting with true as the last argument also drops the finished task, so the same id is unknown
  // to the next wait.
  EXPECT_TRUE(tasks.WaitTask(tracked, task, true));
  EXPECT_EQ(task["Param"]["n"].asInt(), 42);
  EXPECT_TRUE(task["Finished"].asBool());
  EXPECT_FALSE(tasks.WaitTask(tracked, task, false));  // erased
  ASSERT_EQ(receiver.Count(), 1u);                       // the untracked one never reports
  EXPECT_EQ(receiver.finished[0].first, tracked);
  EXPECT_EQ(receiver.finished[0].second["n"].asInt(), 42);
  EXPECT_FALSE(tasks.WaitTask(123456789, task, false));
}

TEST_F(TaskManager, RemovedTaskNeverRunsAndStopWakesEveryThread) {
  g_Release = false;
  // Declared outside the block so that it outlives the manager reporting to it.
  Receiver receiver;
  {
    ZTaskManager tasks;
    tasks.SetNotify(&receiver);
    tasks.Start(1);
    // The manager has one thread and this task occupies it, so the next task is certain to be
    // still queued when it is removed.
    tasks.AddTask(&Block, Json::Value(), false);
    const int64_t queued = tasks.AddTask(&Noop, Json::Value(), true);
    tasks.RemoveTask(queued);
    Json::Value task;
    EXPECT_FALSE(tasks.WaitTask(queued, task, false));
    // Block loops until this is set, so its thread could not end without it.
    g_Release = true;
    ZTaskManager idle;
    idle.Start(3);
    idle.Stop();  // returns: every waiting thread woke and ended
  }
  // Block was untracked and the tracked task was removed, so no report may arrive.
  EXPECT_EQ(receiver.Count(), 0u);
}

namespace {

class Owner : public NetTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    server.AddFile("a.bin", PatternBytes(200000));
    server.AddFile("b.bin", PatternBytes(5000));
  }
  QString Path(const char* name) const { return QString::fromStdString((dir.path() / name).string()); }
  int32_t Status(ZDownLoader& owner, const QString& url) {
    sDownInfo info;
    // An address without an item gives -1, so the polling conditions simply keep waiting.
    return owner.GetTaskInfo(url, info) ? info.nStatus : -1;
  }

  HttpFixture server;
  testing_support::TempDir dir;
  BusRecorder bus{{msg::MSG_ZDownItem_DownProgress, msg::MSG_ZDownItem_DownFinished, msg::MSG_ZDownItem_DownFail}};
};

}  // namespace

TEST_F(Owner, OneItemPerAddress) {
  ZDownLoader owner;
  const QString url = server.Url("/files/b.bin");
  EXPECT_TRUE(owner.AddTask(url, Path("b.bin")));
  ASSERT_TRUE(PumpUntil([&] { return Status(owner, url) == kDownStatusComplete; }, 30000));
  EXPECT_TRUE(owner.AddTask(url, Path("b.bin")));  // an item exists: nothing queued
  // The item's status and its message on the bus arrive separately, so a complete status does not
  // yet prove that the message was delivered.
  ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::MSG_ZDownItem_DownFinished) == 1; }));
  QThread::msleep(100);  // nothing queued gives no sign: give a wrong second request the time to come
  EXPECT_EQ(server.Count("GET", "/files/b.bin"), 1);
  EXPECT_EQ(ReadAll(Path("b.bin")), PatternBytes(5000));
  EXPECT_EQ(QString::fromStdString(bus.Last(msg::MSG_ZDownItem_DownFinished)->param["strURL"].asString()), url);

  sDownInfo out;
  // Shows that GetTaskInfo leaves the caller's error text alone while it fills in the sizes.
  out.strErrMsg = "kept";
  EXPECT_TRUE(owner.GetTaskInfo(url, out));
  EXPECT_EQ(out.strErrMsg, "kept");
  EXPECT_EQ(out.nHadDownSize, 5000);
  EXPECT_FALSE(owner.GetTaskInfo(server.Url("/files/none"), out));
  for (auto op : {&ZDownLoader::ContinueTask, &ZDownLoader::PauseTask, &ZDownLoader::CancelTask})
    EXPECT_FALSE((owner.*op)(server.Url("/files/none")));
}

TEST_F(Owner, PauseAndContinueFromTheGuiThread) {
  ZDownLoader owner;
  const QString url = server.Url("/drip/a.bin");
  owner.AddTask(url, Path("a.bin"));
  // The first progress message proves that bytes are flowing, so the pause falls within the
  // transfer.
  ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::MSG_ZDownItem_DownProgress) > 0; }, 30000));
  EXPECT_TRUE(owner.PauseTask(url));
  ASSERT_TRUE(PumpUntil([&] { return Status(owner, url) == kDownStatusPaused; }, 30000));
  // The size at the pause is kept because the continued request must start there: a pause at 65536
  // bytes calls for the range "bytes=65536-".
  sDownInfo paused;
  owner.GetTaskInfo(url, paused);
  EXPECT_LT(paused.nHadDownSize, 200000);
  EXPECT_TRUE(owner.ContinueTask(url));
  ASSERT_TRUE(PumpUntil([&] { return Status(owner, url) == kDownStatusComplete; }, 30000));
  // The pattern depends on the offset, so a gap or an overlap at the joint would show up here.
  EXPECT_EQ(ReadAll(Path("a.bin")), PatternBytes(200000));
  // One matching request is enough, since the log also holds the requests made before the pause.
  bool resumed = false;
  for (const auto& r : server.Requests())
    resumed |= r["range"].asString() == "bytes=" + std::to_string(paused.nHadDownSize) + "-";
  EXPECT_TRUE(resumed);
}

TEST_F(Owner, RemovingOrDestroyingDuringADownloadIsSafe) {
  {
    ZDownLoader owner;
    const QString url = server.Url("/drip/a.bin");
    owner.AddTask(url, Path("a.bin"));
    ASSERT_TRUE(PumpUntil([&] { return bus.Count(msg::MSG_ZDownItem_DownProgress) > 0; }, 30000));
    owner.RemoveTask(url);
    // The item is gone for lookups as soon as RemoveTask returns, without pumping events.
    EXPECT_EQ(owner.FindItem(url), nullptr);
    // The thread is free again for the next download.
    const QString next = server.Url("/files/b.bin");
    owner.AddTask(next, Path("b.bin"));
    ASSERT_TRUE(PumpUntil([&] { return Status(owner, next) == kDownStatusComplete; }, 30000));

    // The removed address can be added again. A new target name keeps this partial file apart from
    // the first one.
    owner.AddTask(url, Path("a2.bin"));
    ASSERT_TRUE(PumpUntil([&] { return Status(owner, url) == kDownStatusDownloading; }, 30000));
  }  // destroyed while downloading
  // A short file shows that destruction cut the transfer off. ReadAll gives an empty result for a
  // file that does not exist, which passes too.
  EXPECT_LT(ReadAll(Path("a2.bin")).size(), 200000);

  // Destroyed while the size probe waits: no transfer follows it.
  {
    ZDownLoader owner;
    owner.AddTask(server.Url("/slowhead/b.bin"), Path("slow.bin"));
    // Once the HEAD is in the log the probe has reached the server, and leaving the block destroys
    // the owner at that point.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return server.Count("HEAD", "/slowhead/") == 1; }, 30000));
  }
  EXPECT_EQ(server.Count("GET", "/slowhead/"), 0);
}

namespace {

// Keeps the status of each finish rather than a count, so a test can check both how many came and
// how they ended.
class Notify : public IDownItemNotify {
 public:
  void OnDownProgress(const sDownInfo&) override { ++progress; }
  void OnDownFinished(const sDownInfo& info) override { finished.push_back(info.nStatus); }
  void OnDownFail(const sDownInfo&) override { ++failed; }
  int progress = 0;
  int failed = 0;
  std::vector<int> finished;
};

}  // namespace

TEST_F(Owner, SynchronousDownloadRelaysItsOwnMessages) {
  ZSynDownObj other;  // its item's messages are not for `sync`
  ZSynDownObj sync;
  Notify notify;
  Notify otherNotify;
  other.Download(server.Url("/status/404"), Path("x.bin"), &otherNotify);
  const sDownInfo info = sync.Download(server.Url("/files/b.bin"), Path("sync.bin"), &notify);
  EXPECT_EQ(info.nStatus, kDownStatusComplete);
  // Messages can still be queued when Download returns, so the bus is drained before the counts
  // are compared.
  PumpUntil([&] { return PendingCmdMsgCount() == 0; });
  EXPECT_GE(notify.progress, 1);
  // Exactly one entry: the finish of the other object's download must not show up here.
  EXPECT_EQ(notify.finished, std::vector<int>{kDownStatusComplete});
  EXPECT_EQ(otherNotify.finished, std::vector<int>{kDownStatusPaused});  // start code 1
  EXPECT_EQ(otherNotify.progress, 0);
}

// The plain application environment is enough, because NetTest builds a NetState for each test.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
