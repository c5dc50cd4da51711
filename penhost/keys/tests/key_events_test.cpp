// From a decoded key event to the record that runs: express keys (single,
// multimedia, merged), layout keys, touch keys, soft keys and pen buttons,
// with the tablet options, key notices and usage counts.

#include "penhost/keys/key_events.h"

#include <gtest/gtest.h>

#include "key_test_support.h"
#include "penhost/keys/key_func_bits.h"

namespace pk = penhost::keys;
namespace ps = penhost::settings;

namespace {

// TabFuncOpts 0x135: express keys, dials, multimedia keys, touch keys, key notices.
std::string Doc(int opts) {
  return R"({"ABC_T1": {"TabFuncOpts": )" + std::to_string(opts) + R"(, "KeyCfgGroupNum": 0,
    "KeyGroup": {"0": {
      "HKeys": {"key0": {"EKFunc": 1, "CombKeyMask": 1, "Keys": [65]},
                "key1": {"EKFunc": 1, "CombKeyMask": 2, "Keys": [66, 16]},
                "key2": {"EKFunc": 2, "ModifyKeyForMouse": 4, "MouseKeyFun": 2},
                "key3": {"EKFunc": 16, "Multimedia": 4},
                "key4": {"EKFunc": 536870912, "KeyGroupNum": 2},
                "key5": {"EKFunc": 1, "Keys": [67]},
                "key7": {"EKFunc": 2147483648, "mekIndex": 1}},
      "SKeys": {"key0": {"EKFunc": 1, "Keys": [68]}},
      "MKeys": {"MKey1": {"Number": 1, "CurGroupIndex": 0, "MKeyType": 4, "Reverse": false,
                          "group0": {"key0": {"EKFunc": 1, "Keys": [48]}, "key1": {"EKFunc": 1, "Keys": [49]}}}}}},
    "TouchHKeys": {"key2": {"EKFunc": 32, "ShowFunc": 1}, "key3": {"EKFunc": 1, "Keys": [69]},
                   "key4": {"EKFunc": 2147483648, "mekIndex": 0}},
    "CombKeys": {"3": {"EKFunc": 1, "Keys": [70]}, "512": {"EKFunc": 1, "Keys": [71]}}}})";
}

class KeyEventsTest : public ::testing::Test {
 protected:
  explicit KeyEventsTest(int opts = 0x135) : fx(Doc(opts)) { fx.tablet.appPath = "/usr/bin/paint"; }
  int64_t Count(const char* app, const char* kind, int key) {
    Json::Value all = fx.usage.Snapshot();
    const Json::Value& v = all["ABC_T1"]["Record"][app][kind]["key" + std::to_string(key)];
    return v.isIntegral() ? v.asInt64() : 0;
  }
  keys_test::KeyFuncsFixture fx;
  pk::ZKeyEvents& events = fx.funcs->Events();
};

class KeyEventsOptionsOffTest : public KeyEventsTest {
 protected:
  KeyEventsOptionsOffTest() : KeyEventsTest(0x0) {}
};

ps::ZKeyFunc Comb(uint16_t mask, std::vector<int32_t> keys) {
  ps::ZKeyFunc f;
  f.EKFunc = pk::kFuncCombKeys;
  f.CombKeyMask = mask;
  f.Keys = std::move(keys);
  return f;
}

TEST(MergeHKeyFuncsTest, CombinationsAndMouseAddUpOthersReplace) {
  ps::ZKeyFunc mouse;
  mouse.EKFunc = pk::kFuncMouse;
  mouse.ModifyKeyForMouse = 0x4;
  mouse.MouseKeyFun = pk::kMouseRight;
  ps::ZKeyFunc media;
  media.EKFunc = pk::kFuncMedia;

  ps::ZKeyFunc m = pk::MergeHKeyFuncs({Comb(0x1, {0x41}), std::nullopt, Comb(0x2, {0x42}), mouse});
  EXPECT_EQ(m.EKFunc, pk::kFuncCombKeys | pk::kFuncMouse);
  EXPECT_EQ(m.CombKeyMask, 0x3);
  EXPECT_EQ(ps::KeyCodeBytes(m.Keys), (std::vector<uint8_t>{0x41, 0x42}));
  EXPECT_EQ(m.ModifyKeyForMouse, 0x4);
  EXPECT_EQ(m.MouseKeyFun, pk::kMouseRight);

  m = pk::MergeHKeyFuncs({Comb(0x1, {0x41}), media, Comb(0x8, {})});
  EXPECT_EQ(m.EKFunc, pk::kFuncMedia | pk::kFuncCombKeys);
  EXPECT_EQ(m.CombKeyMask, 0x8);
  EXPECT_EQ(ps::KeyCodeBytes(m.Keys), (std::vector<uint8_t>{0}));  // an empty merged key list gets key 0

  EXPECT_EQ(pk::MergeHKeyFuncs({std::nullopt}), ps::ZKeyFunc());  // one key without a record: empty
  EXPECT_EQ(ps::KeyCodeBytes(pk::MergeHKeyFuncs({Comb(0x1, {})}).Keys), std::vector<uint8_t>{});
}

TEST_F(KeyEventsTest, ExpressKeyDownPressesCountsAndNotices) {
  events.OnHKeyDown(fx.tablet, 0);
  EXPECT_EQ(fx.injector.Take(), "K11 | K41");
  EXPECT_EQ(fx.tablet.keySlot.EKFunc, pk::kFuncCombKeys);
  EXPECT_EQ(ps::KeyCodeBytes(fx.tablet.keySlot.Keys), std::vector<uint8_t>{65});
  EXPECT_EQ(Count("paint", "HKey", 0), 1);
  events.OnHKeyDown(fx.tablet, 4);  // a key-group record sends no key notice
  events.OnHKeyDown(fx.tablet, 6);  // no record: nothing runs, still counted and noticed
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"271 0", "269 /usr/bin/paint 2", "271 6"}));
  EXPECT_EQ(Count("paint", "HKey", 6), 1);
  EXPECT_EQ(fx.tablet.stores, 3);
}

TEST_F(KeyEventsTest, MultimediaKeyRunsTheModelsFunctionAsAClick) {
  events.OnHKeyDown(fx.tablet, 40);  // the model's multimedia key of code 40: volume up
  EXPECT_EQ(fx.injector.Take(), "KAFe KAFeu");
  EXPECT_EQ(Count("AllApp", "HKey", 40), 1);
  EXPECT_TRUE(fx.tablet.notices.lines.empty());
}

TEST_F(KeyEventsOptionsOffTest, ExpressKeysOffRunOnlyGroupAndDialNotices) {
  events.OnHKeyDown(fx.tablet, 0);
  events.OnHKeyDown(fx.tablet, 40);  // multimedia keys off: its (missing) express-key record
  events.OnHKeyDown(fx.tablet, 7);   // dial window needs the dials option
  events.OnHKeyDown(fx.tablet, 4);
  EXPECT_EQ(fx.injector.Take(), "");
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"269 /usr/bin/paint 2"}));
  events.DoHKeyFunc(fx.tablet, {0, 1}, pk::kKindPress);
  events.OnLayoutKeyReport(fx.tablet, pk::kKindPress, 1ull << 3);
  events.OnTouchKeyReport(fx.tablet, 1u << 3);
  EXPECT_EQ(fx.injector.Take(), "");
}

TEST_F(KeyEventsTest, DialWindowKeyWithDialsOn) {
  events.OnHKeyDown(fx.tablet, 7);
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"263 dial 1"}));
}

TEST_F(KeyEventsTest, ExpressKeysTogetherMergeIntoOneCombination) {
  events.DoHKeyFunc(fx.tablet, {0, 6, 1}, pk::kKindPress);
  EXPECT_EQ(fx.injector.Take(), "K11 K10 | K41 | K42");
  events.DoHKeyFunc(fx.tablet, {0, 6, 1}, pk::kKindRelease);
  EXPECT_EQ(fx.injector.Take(), "K41u | K42u | K10u K11u");
  EXPECT_EQ(Count("paint", "HKey", 0), 1);  // the release is not counted
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"271 0"}));
  events.DoHKeyFunc(fx.tablet, {}, pk::kKindPress);
  EXPECT_EQ(fx.injector.Take(), "");
}

TEST_F(KeyEventsTest, LayoutKeysChooseExpressDialOrCombinationRecords) {
  const std::pair<uint64_t, const char*> cases[] = {
      {1ull << 3, "K43 | K43u"},                 // express key 5
      {1ull << 20, "K31 | K31u"},                // first code of dial 1: its key 1
      {1ull << 21, "K30 | K30u"},                // second code: key 0
      {1ull << 9, "K47 | K47u"},                 // another function type: combination "512"
      {(1ull << 0) | (1ull << 1), "K46 | K46u"},  // several codes: combination "3"
      {1ull << 63, ""},                          // unknown code: empty combination
  };
  for (const auto& [mask, ev] : cases) {
    events.OnLayoutKeyReport(fx.tablet, pk::kKindClick, mask);
    EXPECT_EQ(fx.injector.Take(), ev) << mask;
  }
}

TEST_F(KeyEventsTest, TouchKeyIsTheLowestSetBit) {
  events.OnTouchKeyReport(fx.tablet, (1u << 3) | (1u << 5));
  EXPECT_EQ(fx.injector.Take(), "K45 | K45u");
  events.OnTouchKeyReport(fx.tablet, 1u << 2);
  events.OnTouchKeyReport(fx.tablet, 1u << 4);
  events.OnTouchKeyReport(fx.tablet, 0);
  EXPECT_EQ(fx.tablet.notices.lines, (std::vector<std::string>{"266 /usr/bin/paint 2", "263 dial 0"}));
  EXPECT_EQ(fx.usage.Snapshot()["ABC_T1"]["Record"].size(), 0u);  // touch keys are not counted
}

TEST_F(KeyEventsTest, SoftAndPenKeys) {
  events.DoSoftKeyFunc(fx.tablet, -1);
  events.DoSoftKeyFunc(fx.tablet, 0);
  EXPECT_EQ(fx.injector.Take(), "K44 | K44u");
  EXPECT_EQ(Count("paint", "SKey", 0), 1);

  fx.tablet.penSlot = Comb(1, {1});
  events.DoPenKeyDown(fx.tablet, 0, 2);  // no pen function: the empty record is held
  EXPECT_EQ(fx.tablet.penSlot, ps::ZKeyFunc());
  EXPECT_EQ(Count("paint", "PKey", 2), 1);
  ps::ZKeyFunc out;
  EXPECT_FALSE(events.HasPenKeyFunc(fx.tablet, 0, 2, out));
}

}  // namespace
