// Dial steps: each function class with both directions, reversed dials, the
// application functions with the brush flow and opacity values, and the
// modifier-scroll run that keeps its modifiers down until 200 ms after the
// last step (manual clock, timers pumped on this thread).

#include "penhost/keys/dial_funcs.h"

#include <gtest/gtest.h>

#include "key_test_support.h"
#include "penhost/keys/app_dial_funcs.h"
#include "penhost/settings/dial_state.h"
#include "platform/core/clock.h"
#include "platform/window/message_loop.h"

namespace pk = penhost::keys;
namespace ps = penhost::settings;

namespace {

// The current group number is looked up as the key "FuncGroup_" plus that number, so both must
// agree for the dial to do anything.
ps::ZMKeyState Dial(const ps::ZMuxKeyGroup& group, bool reverse = false) {
  ps::ZMKeyState dial;
  dial.CurGroupIndex = 1;
  dial.Reverse = reverse;
  dial.groups["FuncGroup_1"] = group;
  return dial;
}

// Sets the index for both the preset and the multimedia class; the class in `cls` decides which
// one counts. KeyR is typed for direction 0 and KeyL for direction 1.
ps::ZMuxKeyGroup Group(int cls, int index = 0) {
  ps::ZMuxKeyGroup g;
  g.CurMuxFuncClass = cls;
  g.DefaultFuncIndex = index;
  g.MultimediaFuncIndex = index;
  g.KeyR = {0x1, {0x41}};
  g.KeyL = {0x2, {0x10}};  // modifiers only
  g.ModifyKeyForMouse = 0x1;
  return g;
}

// The class name is padded with blanks, so finding it must not depend on an exact match with
// AppName. `index` is the current function within a list of one.
ps::ZMuxKeyGroup AppGroup(const std::string& app, const std::string& func, int index = 0) {
  ps::ZMuxKeyGroup g;
  g.CurMuxFuncClass = ps::kMuxClassApp;
  g.AppName = app;
  g.AppClasses.push_back({" " + app + " ", {func}, index});
  return g;
}

class DialFuncsTest : public ::testing::Test {
 protected:
  // Returns only the input this step caused, because taking the events also empties the injector.
  std::string Step(const ps::ZMKeyState& dial, int direction, int steps = 1) {
    dials.DoMKeyFunc(dial, direction, steps);
    return fx.injector.Take();
  }
  // An empty configuration is enough here: the dial state is handed to DoMKeyFunc directly.
  // `dials` refers into this fixture and must stay below it.
  keys_test::KeyFuncsFixture fx{"{}"};
  pk::ZDialFuncs& dials = fx.funcs->Dials();
};

// One dial step and the input expected from it. "K11" is virtual key 0x11 going down, "K11u" the
// same key going up, and "M800:120" a wheel event with its delta.
struct StepCase {
  int cls;
  int index;
  int direction;
  const char* events;
};

// Unknown values are part of the table: preset 4, multimedia index 3 and class 9 must inject
// nothing instead of falling back to another function.
TEST_F(DialFuncsTest, EachClassStepsByDirection) {
  const StepCase cases[] = {
      {ps::kMuxClassDefault, pk::kPresetZoom, 0, "K11 KBBe | KBBeu K11u"},
      {ps::kMuxClassDefault, pk::kPresetZoom, 1, "K11 KBD | KBDu K11u"},
      {ps::kMuxClassDefault, pk::kPresetRotate, 0, "K12 K7C | K7Cu K12u"},
      {ps::kMuxClassDefault, pk::kPresetRotate, 1, "K12 K7D | K7Du K12u"},
      {ps::kMuxClassDefault, pk::kPresetBrushSize, 0, "KDD | KDDu"},
      {ps::kMuxClassDefault, pk::kPresetBrushSize, 1, "KDB | KDBu"},
      {ps::kMuxClassDefault, pk::kPresetScroll, 0, "M800:120"},
      {ps::kMuxClassDefault, pk::kPresetScroll, 1, "M800:-120"},
      {ps::kMuxClassDefault, 4, 0, ""},
      {ps::kMuxClassCustom, 0, 0, "K11 | K41 | K41u | K11u"},
      {ps::kMuxClassCustom, 0, 1, "K10 | K10u"},
      {ps::kMuxClassMultimedia, 0, 0, "KB1e KB1eu"},
      {ps::kMuxClassMultimedia, 0, 1, "KB0e KB0eu"},
      {ps::kMuxClassMultimedia, 1, 0, "KAFe KAFeu"},
      {ps::kMuxClassMultimedia, 1, 1, "KAEe KAEeu"},
      {ps::kMuxClassMultimedia, 2, 0, "K25e | K25eu"},
      {ps::kMuxClassMultimedia, 2, 1, "K27e | K27eu"},
      {ps::kMuxClassMultimedia, 3, 0, ""},
      {9, 0, 0, ""},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(Step(Dial(Group(c.cls, c.index)), c.direction), c.events)
        << "class " << c.cls << " index " << c.index << " direction " << c.direction;
    // A reversed dial does what the other direction does.
    EXPECT_EQ(Step(Dial(Group(c.cls, c.index), true), 1 - c.direction), c.events)
        << "reversed, class " << c.cls << " index " << c.index;
  }
  ps::ZMKeyState noGroup = Dial(Group(ps::kMuxClassDefault));
  // The dial has only "FuncGroup_1", so current group 2 finds no entry and the step does nothing.
  noGroup.CurGroupIndex = 2;
  EXPECT_EQ(Step(noGroup, 0), "");
}

// Flow and opacity are separate values that both start at 50. Several steps in one call type only
// the final number, not each value passed on the way.
TEST_F(DialFuncsTest, BrushFlowAndOpacityAreTypedAfterEachBurst) {
  const ps::ZMKeyState flow = Dial(AppGroup("Adobe Photoshop 2024", "画笔流量"));
  EXPECT_EQ(Step(flow, 0, 3), "K10 | K35 | K35u | K33 | K33u | K10u");  // 50 + 3, with Shift
  // A direct call moves the same stored value: 53 + 46 = 99.
  fx.funcs->AppDials().DoPhotoshopDial("画笔流量", 0, 46);
  EXPECT_EQ(fx.funcs->AppDials().BrushFlow(), 99);
  // Drops the digits typed by the direct call, so the next comparison sees only its own step.
  fx.injector.Take();
  const char* hundred = "K10 | K31 | K31u | K30 | K30u | K30 | K30u | K10u";
  // 99 + 3 would be 102; the value stops at 100 and the digits 1, 0, 0 are typed.
  EXPECT_EQ(Step(flow, 0, 3), hundred);
  EXPECT_EQ(Step(flow, 0, 1), hundred);  // stays at 100 and types it again

  // The flow now at 100 has no effect here: 50 - 1 = 49, typed without Shift. The lower-case name
  // without maker or year still finds the Photoshop functions.
  const ps::ZMKeyState opacity = Dial(AppGroup("photoshop", "画笔不透明度"));
  EXPECT_EQ(Step(opacity, 1, 1), "K34 | K34u | K39 | K39u");
  // 49 - 500 is far below the range, so the value stops at the minimum.
  fx.funcs->AppDials().DoPhotoshopDial("画笔不透明度", 1, 500);
  EXPECT_EQ(fx.funcs->AppDials().BrushOpacity(), pk::kBrushValueMin);
  EXPECT_EQ(fx.injector.Take(), "K30 | K30u | K31 | K31u");  // "%02d" of 1
}

// The same function name can need different keys in each application: for the previous/next frame
// function, direction 0 is the left arrow in Premiere Pro but the right arrow in TVPaint. An
// application without a table, such as Krita here, gets no input.
TEST_F(DialFuncsTest, ApplicationTablesByNameAndFunction) {
  const struct {
    const char* app;
    const char* func;
    int direction;
    const char* events;
  } cases[] = {
      {"Photoshop", "调整选中参数", 0, "K26e | K26eu"},
      {"Photoshop", "切换图层", 1, "K12 KDB | KDBu K12u"},
      {"Photoshop", "画笔尺寸", 0, "KDD | KDDu"},
      {"Photoshop", "画布旋转", 1, "K12 K7D | K7Du K12u"},
      {"Adobe Lightroom Classic", "调整选中滑动条", 1, "M800:-120"},
      {"Premiere Pro", "上一帧/下一帧", 0, "K25e | K25eu"},
      {"Premiere Pro", "时间单位缩放", 0, "KBD | KBDu"},
      {"Clip Studio Paint", "画布缩放", 0, "M800:120"},
      {"Clip Studio Paint", "画布旋转", 0, "KDE | KDEu"},
      {"TVPaint Animation", "上一帧/下一帧", 0, "K27e | K27eu"},
      {"TVPaint Animation", "切换图层", 1, "K28e | K28eu"},
      {"TVPaint Animation", "画笔尺寸", 0, ""},  // not a TVPaint function
      {"Krita", "画笔尺寸", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Step(Dial(AppGroup(c.app, c.func)), c.direction), c.events) << c.app << c.func;
  // A current function outside the class's list does nothing.
  EXPECT_EQ(Step(Dial(AppGroup("Photoshop", "画笔尺寸", 1)), 0), "");
  // The list holds one function, so only index 0 is valid; a negative index must be refused just
  // like one past the end.
  EXPECT_EQ(Step(Dial(AppGroup("Photoshop", "画笔尺寸", -1)), 0), "");
}

// The first step presses the modifier and scrolls, later steps only scroll, and a timer releases
// the modifier. Each step has to start the 200 ms wait afresh.
TEST(DialModScrollTest, ModifiersStayDownThroughARunAndGoUp200msAfterTheLast) {
  auto clock = std::make_shared<platform::ManualClock>();
  // Installed before the fixture is built, so that time moves only when the test advances it.
  platform::InstallClock(clock);
  {
    keys_test::KeyFuncsFixture fx{"{}"};
    // Timers fire only when messages are dispatched, so advancing the clock has no effect until
    // this runs.
    auto pump = [] {
      platform::Msg msg;
      while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
    };
    const ps::ZMKeyState dial = Dial(Group(ps::kMuxClassMouse));
    fx.funcs->Dials().DoMKeyFunc(dial, 0, 1);
    EXPECT_EQ(fx.injector.Take(), "K11 | M800:120");
    // The four steps end 400 ms after the first one, twice the waiting time. A wait counted from
    // the first step would release the modifier in the middle of the run.
    for (int i = 0; i < 4; ++i) {
      clock->Advance(std::chrono::milliseconds(100));
      pump();
      fx.funcs->Dials().DoMKeyFunc(dial, 1, 1);
    }
    EXPECT_EQ(fx.injector.Take(), "M800:-120 | M800:-120 | M800:-120 | M800:-120");
    // 199 ms after the last step the modifier must still be down; the one further millisecond
    // below makes 200 and releases it.
    clock->Advance(std::chrono::milliseconds(199));
    pump();
    EXPECT_EQ(fx.injector.Take(), "");
    clock->Advance(std::chrono::milliseconds(1));
    pump();
    EXPECT_EQ(fx.injector.Take(), "K11u");
  }
  // The fixture is destroyed at the end of the block above, before the real clock returns for the
  // tests that follow.
  platform::InstallClock(std::make_shared<platform::SystemClock>());
}

class TouchRingTest : public ::testing::Test {
 protected:
  // A configuration with one dial for `model`. Key group 0 leads to MKey0, its current group 0 to
  // FuncGroup_0, and there class 1 with function 2 gives the brush size, reversed.
  static std::string Doc(int opts, const char* model = "ABC_T1") {
    return std::string(R"({")") + model + R"(": {"TabFuncOpts": )" + std::to_string(opts) +
           R"(, "KeyCfgGroupNum": 0, "KeyGroup": {"0": {"MKeys": {"MKey0": {"Number": 0, "CurGroupIndex": 0,
             "MKeyType": 4, "Reverse": true, "Sensibility": 1, "mapMuxFunc": {"FuncGroup_0": {"CurMuxFuncClass": 1, "AppName": "",
             "Default": {"MuxFuncClass": 1, "CurFuncIndex": 2}, "Custom": {}, "Mouse": {}, "Multimedia": {}, "vectsAppFuncClass": []}}}}}}}})";
  }
};

// The first three rows show that both option bits are needed: 0x1 for the express keys and 0x4 for
// the dials, so 0x5 works and either bit alone does nothing.
TEST_F(TouchRingTest, OptionsAndModelDecide) {
  const struct {
    int opts;
    const char* model;
    const char* events;
  } cases[] = {
      {0x5, "ABC_T1", "KDB | KDBu"},  // reversed brush size: "[" for direction 0
      {0x4, "ABC_T1", ""},           // express keys off
      {0x1, "ABC_T1", ""},           // dials off
      {0x5, "ABC_T0", ""},           // a model without dials
  };
  for (const auto& c : cases) {
    // The fixture takes the configuration when it is built, so each case needs its own.
    keys_test::KeyFuncsFixture fx{Doc(c.opts, c.model)};
    // The tablet reports the model the configuration is keyed by. The last case therefore has a
    // matching section with both bits set, and only the model itself rules the dial out.
    fx.tablet.model = c.model;
    fx.funcs->Dials().DoTouchRingFunc(fx.tablet, 0);
    EXPECT_EQ(fx.injector.Take(), c.events) << c.opts << c.model;
  }
}

}  // namespace
