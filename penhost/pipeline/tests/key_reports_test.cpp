// The key side of the reports over the real key functions: express keys,
// the two keypads, layout-key messages, dials, touch ring and wheel data.

#include "penhost/pipeline/key_reports.h"

#include <gtest/gtest.h>

#include <array>

#include "penhost/keys/tests/key_test_support.h"

namespace pp = penhost::pipeline;

namespace {

// Express keys 0..5 type A..F; key 4 of layout code 3 is the fixture's key 5.
constexpr const char* kDoc = R"({"ABC_T1": {"TabFuncOpts": 5, "KeyCfgGroupNum": 0,
  "KeyGroup": {"0": {"HKeys": {
    "key0": {"EKFunc": 1, "Keys": [65]}, "key1": {"EKFunc": 1, "Keys": [66]},
    "key2": {"EKFunc": 1, "Keys": [67]}, "key3": {"EKFunc": 1, "Keys": [68]},
    "key5": {"EKFunc": 1, "Keys": [70]}}}}}})";

using Report = std::array<uint8_t, 14>;

Report Mask(uint8_t kind, uint32_t mask) {
  Report r{};
  r[0] = 0x08;
  r[1] = kind;
  for (int i = 0; i < 4; ++i) r[4 + i] = static_cast<uint8_t>(mask >> (8 * i));
  return r;
}

class KeyReportsTest : public ::testing::Test {
 protected:
  KeyReportsTest() : fx(kDoc) {
    pp::ZKeyReportDeps deps{fx.tablet, *fx.funcs, fx.cfg, fx.dials, fx.desc, &fx.usage, 4000, 3000, "path_T1"};
    deps.postNotice = [this](int cmd, const Json::Value& p) { notices.push_back(cmd); };
    deps.sendWheelData = [this](const penhost::output::ZWheelData& d) { wheels.push_back(d); };
    fx.tablet.appPath = "/usr/bin/app";
    reports = std::make_unique<pp::ZKeyReports>(std::move(deps));
  }
  void Express(uint32_t mask) {
    const Report r = Mask(0xE0, mask);
    reports->OnExpressKeyReport(r.data(), r.size());
    // The tablet's held slot is where the key functions store the pressed record.
    if (fx.tablet.stores) reports->StoreHeld(fx.tablet.keySlot);
    fx.tablet.stores = 0;
  }
  void PadA(uint32_t mask) {
    const Report r = Mask(0xE0, mask);
    reports->OnKeyMaskReportPadA(r.data(), r.size());
  }
  void Layout(uint8_t parts, uint8_t part, uint32_t lo) {
    Report r = Mask(0xE4, lo);
    r[2] = parts;
    r[3] = part;
    reports->OnLayoutKeyMaskReport(r.data(), r.size());
  }
  std::string Take() { return fx.injector.Take(); }

  keys_test::KeyFuncsFixture fx;
  std::unique_ptr<pp::ZKeyReports> reports;
  std::vector<int> notices;
  std::vector<penhost::output::ZWheelData> wheels;
};

TEST_F(KeyReportsTest, ExpressKeysActOnTheLowestKeyAndReleaseOnChange) {
  Express((1u << 2) | (1u << 5));
  EXPECT_EQ(Take(), "K43");
  EXPECT_EQ(reports->HKeyIndex(), 2);
  Express(1u << 2);  // still held: pressed again
  EXPECT_EQ(Take(), "K43");
  Express(1u << 5);
  EXPECT_EQ(Take(), "K43u | K46");
  EXPECT_EQ(reports->HKeyIndex(), 5);
  Express(0);
  EXPECT_EQ(Take(), "K46u");
  EXPECT_EQ(reports->HKeyIndex(), -1);
}

TEST_F(KeyReportsTest, SmallKeypadPressesTheWholeListAndReleasesWhatWentUp) {
  PadA(1u << 1);
  EXPECT_EQ(Take(), "K42");
  PadA((1u << 1) | (1u << 3));
  EXPECT_EQ(Take(), "K42 | K44");  // nothing released, the list (1, 3) pressed
  PadA((1u << 1) | (1u << 3));
  EXPECT_EQ(Take(), "K42 | K44");  // the same report presses again
  PadA(1u << 3);
  EXPECT_EQ(Take(), "K42u");  // (1) released, nothing new pressed
}

TEST_F(KeyReportsTest, LayoutMessageActsOnlyWhenComplete) {
  Layout(2, 1, 1u << 3);
  EXPECT_EQ(Take(), "");
  Layout(2, 2, 0);
  EXPECT_EQ(Take(), "K46");
  Layout(1, 1, 0);
  EXPECT_EQ(Take(), "K46u");
  // Parts that would not fit, or that come without a first part, are dropped.
  for (int i = 0; i < 300; ++i) Layout(255, static_cast<uint8_t>(2 + i % 250), 0xFFFFFFFF);
  Layout(0, 0, 0);
  EXPECT_EQ(Take(), "");
}

TEST_F(KeyReportsTest, WheelReportCarriesPositionAndDeviceLimits) {
  Report r{};
  r[1] = 0xE8;
  r[2] = 0x01, r[3] = 0x02, r[4] = 0x03;  // X 0x030201
  r[5] = 0x10, r[6] = 0x00, r[7] = 0x01;  // Y 0x010010
  r[8] = 0x5, r[9] = 0x7;
  reports->OnWheelReport(r.data(), r.size());
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(wheels[0].X, 0x030201);
  EXPECT_EQ(wheels[0].Y, 0x010010);
  EXPECT_EQ(wheels[0].KeyMap, 5);
  EXPECT_EQ(wheels[0].Rotate, 7);
  EXPECT_EQ(wheels[0].MaxX, 4000);
  EXPECT_EQ(wheels[0].MaxY, 3000);
}

TEST_F(KeyReportsTest, TouchKeysUpSendsNotice267) {
  reports->PostTouchKeysUp();
  EXPECT_EQ(notices, std::vector<int>{267});
}

TEST(DialStepTest, ReportsBetweenStepsAddUp) {
  // One dial, the same value every 10 ms from the start.
  pp::ZDialStepAccumulator acc;
  const int expected[] = {1, 0, 0, 1, 0, 0, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(acc.Feed(0, 1, 1000 + 10 * i), expected[i]) << i * 10 << " ms";
  // The other direction takes a step back; another dial starts over.
  EXPECT_EQ(acc.Feed(0, 1, 1070), 0);  // count 2
  EXPECT_EQ(acc.Feed(0, 2, 1075), 0);  // count 1
  EXPECT_EQ(acc.Feed(1, 2, 1080), 0);  // dial 1, count 0
  EXPECT_EQ(acc.Feed(1, 2, 1090), 1);
}

TEST(KeyMaskTest, RingDirectionsAndMasks) {
  struct Ring {
    int a, b, c, dir;
  };
  const Ring rings[] = {{10, 20, 30, 1}, {30, 20, 10, 0}, {250, 5, 15, 1}, {5, 250, 240, 0},
                        {20, 20, 30, -1}, {20, 30, 20, -1}};
  for (const Ring& r : rings) EXPECT_EQ(pp::RingDirection(r.a, r.b, r.c), r.dir) << r.a << "," << r.b << "," << r.c;

  const uint8_t now[4] = {0x05, 0x00, 0x80, 0x00};
  uint8_t prev[4] = {0x04, 0x01, 0x00, 0x00};
  uint8_t pressed[4], released[4];
  pp::DiffKeyMasks(now, prev, pressed, released);
  std::vector<int> bits;
  pp::MaskToBitIndices(pressed, bits);
  EXPECT_EQ(bits, (std::vector<int>{0, 23}));
  pp::MaskToBitIndices(released, bits);
  EXPECT_EQ(bits, std::vector<int>{8});
  EXPECT_EQ(pp::CountMaskBits(prev), 3);

  std::vector<int> added, removed;
  pp::DiffKeyLists({1, 3, 4}, {4, 2, 1}, added, removed);
  EXPECT_EQ(added, std::vector<int>{3});
  EXPECT_EQ(removed, std::vector<int>{2});
  EXPECT_TRUE(pp::SameKeySet({1, 3}, {3, 1}));
  EXPECT_FALSE(pp::SameKeySet({1, 3}, {1}));
}

}  // namespace
