// The key-group display: which packs reach the keypad, in which reports and
// with which pauses; the newest-pack rule of the display worker's queue;
// point capture.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "foundation/json_helpers.h"
#include "penhost/commands/tests/option_device.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/key_group_display.h"
#include "penhost/input/point_capture.h"
#include "penhost/input/tablet_obj.h"
#include "tests/support/temp_dir.h"

namespace pi = penhost::input;

namespace {

Json::Value Pack(const char* text) {
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(text, v)) << text;
  return v;
}

class KeyGroupDisplay : public ::testing::Test {
 protected:
  KeyGroupDisplay() {
    pi::ZDevInfo dev("\\\\?\\hid#vid_256c&pid_006d&col01#1", pi::kConnHid, pi::ZTabletInfo{});
    dev.featurePath = "\\\\?\\hid#vid_256c&pid_006d&col02#1";
    conn = std::make_unique<pi::ZDevConn>(services, dev, nullptr);
    conn->Open();
  }
  // What one pack wrote: report kinds (1 group, 2 key) and the waits.
  std::string Show(const char* pack) {
    services.device.features.clear();
    waits.clear();
    display.ShowKeyGroupNames(Pack(pack), *conn, [this](uint32_t ms) {
      waits.push_back(ms);
      return true;
    });
    std::string kinds;
    for (const auto& report : services.device.features) kinds += std::to_string(report[1]);
    return kinds;
  }

  commands_test::OptionServices services;
  std::unique_ptr<pi::ZDevConn> conn;
  pi::ZKeyGroupDisplay display;
  std::vector<uint32_t> waits;
};

TEST_F(KeyGroupDisplay, TypesChooseTheReportsAndTheirPauses) {
  EXPECT_EQ(Show(R"({"Time": 1, "Type": 1, "GroupNum": 0, "GroupName": "G", "KeyText": ["a", "b"]})"), "1");
  EXPECT_EQ(waits, std::vector<uint32_t>{pi::kGroupNameSettleMs});
  EXPECT_EQ(Show(R"({"Time": 2, "Type": 2, "GroupNum": 3, "GroupName": "G", "KeyText": ["a", "b"]})"), "22");
  EXPECT_EQ(waits, (std::vector<uint32_t>{pi::kKeyNameSettleMs, pi::kKeyNameSettleMs}));
  EXPECT_EQ(services.device.features[1][4], 4);  // group 3, sent from 1
  EXPECT_EQ(services.device.features[1][6], 2);  // key 1
  EXPECT_EQ(Show(R"({"Time": 3, "Type": 0, "GroupNum": 1, "GroupName": "H", "KeyText": ["c"]})"), "12");
}

TEST_F(KeyGroupDisplay, UnchangedOlderOrIncompletePacksWriteNothing) {
  EXPECT_EQ(Show(R"({"Time": 5, "Type": 0, "GroupNum": 1, "GroupName": "G", "KeyText": ["a"]})"), "12");
  // The same contents with a newer time: the keypad already shows them.
  EXPECT_EQ(Show(R"({"Time": 6, "Type": 0, "GroupNum": 1, "GroupName": "G", "KeyText": ["a"]})"), "");
  EXPECT_EQ(Show(R"({"Time": 4, "Type": 0, "GroupNum": 2, "GroupName": "G", "KeyText": ["a"]})"), "");
  EXPECT_EQ(Show(R"({"Type": 0, "GroupNum": 2, "GroupName": "G", "KeyText": ["a"]})"), "");
  EXPECT_EQ(Show(R"({"Time": 7, "Type": 0, "GroupName": "G", "KeyText": ["a"]})"), "");
  EXPECT_EQ(Show(R"([1, 2])"), "");
  // Wrong types read as defaults and never throw.
  EXPECT_EQ(Show(R"({"Time": 8, "Type": "x", "GroupNum": {}, "GroupName": 5, "KeyText": "a"})"), "1");
}

TEST_F(KeyGroupDisplay, AMalformedFuturePackDoesNotShutOutLaterOnes) {
  EXPECT_EQ(Show(R"({"Time": 9000000000000, "GroupName": "G"})"), "");
  EXPECT_EQ(Show(R"({"Time": 10, "Type": 1, "GroupNum": 0, "GroupName": "G", "KeyText": []})"), "1");
}

TEST_F(KeyGroupDisplay, KeyNamesAfterAGroupOnlyPackOfTheSameContentsAreWritten) {
  EXPECT_EQ(Show(R"({"Time": 1, "Type": 1, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"), "1");
  EXPECT_EQ(Show(R"({"Time": 2, "Type": 2, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"), "2");
}

TEST_F(KeyGroupDisplay, AFailedWriteIsTriedAgainByTheNextPack) {
  services.device.featureError = platform::kErrGenFailure;
  EXPECT_EQ(Show(R"({"Time": 1, "Type": 0, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"), "1");
  EXPECT_TRUE(waits.empty());
  services.device.featureError = 0;
  EXPECT_EQ(Show(R"({"Time": 1, "Type": 0, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"), "12");
}

TEST_F(KeyGroupDisplay, AStoppingTabletGivesThePackUp) {
  services.device.features.clear();
  display.ShowKeyGroupNames(Pack(R"({"Time": 1, "Type": 0, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"),
                            *conn, [](uint32_t) { return false; });
  EXPECT_EQ(services.device.features.size(), 1u);
  // Nothing was remembered: the same pack writes again.
  EXPECT_EQ(Show(R"({"Time": 1, "Type": 0, "GroupNum": 0, "GroupName": "G", "KeyText": ["a"]})"), "12");
}

// Of the packs queued behind the one in hand, only the newest stays.
TEST(KeyGroupQueue, OnlyTheNewestQueuedPackIsShown) {
  struct Handler : foundation::CPackHandle {
    void HandlePack(const foundation::ZCmdPack& pack) override {
      std::unique_lock guard(lock);
      times.push_back(foundation::json::GetInt64(pack.jsData, "Time"));
      released.wait(guard, [this] { return go; });
    }
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    std::vector<int64_t> times;
  } handler;
  foundation::ZWorkThread worker(&handler);
  worker.Start();
  auto post = [&](int64_t time) {
    Json::Value payload;
    payload["Time"] = Json::Int64(time);
    worker.PostCmdUnique(foundation::ZCmdPack::InitJsonPack(payload), pi::IsSameKeyGroupPack);
  };
  post(1);
  while (worker.PendingCount() != 0) std::this_thread::yield();  // pack 1 is in hand
  post(3);
  post(2);  // older than the queued one: dropped
  post(4);  // newer: replaces it
  {
    std::lock_guard guard(handler.lock);
    handler.go = true;
  }
  handler.released.notify_all();
  EXPECT_TRUE(testing_support::WaitUntil([&] { return worker.PendingCount() == 0; }));
  worker.Stop();
  EXPECT_EQ(handler.times, (std::vector<int64_t>{1, 4}));
}

TEST(PointCapture, OnePointPerTouchDownAfterALift) {
  pi::ZPointCapture capture;
  EXPECT_FALSE(capture.OnPenPoint(true));  // off
  capture.SetPointTarget("Panel");
  // The tip was already down when capture started.
  EXPECT_FALSE(capture.OnPenPoint(true));
  EXPECT_FALSE(capture.OnPenPoint(false));
  EXPECT_EQ(capture.OnPenPoint(true), std::optional<std::string>("Panel"));
  EXPECT_FALSE(capture.OnPenPoint(true));  // held
  EXPECT_FALSE(capture.OnPenPoint(false));
  capture.Stop();
  EXPECT_FALSE(capture.IsOn());
  EXPECT_FALSE(capture.OnPenPoint(true));
}

}  // namespace
