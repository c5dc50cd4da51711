/*
 * Checks the translation of Windows-style keyboard, mouse and pen input into Linux input events,
 * without opening a device. The encoders fill a caller's array of kMaxEventsPerInput events and
 * return how many they wrote; small helpers turn that into vectors, so a test compares the whole
 * sequence including its order. Input that means nothing to Linux must give an empty sequence. The
 * last test covers the description a pen device is created from: its keys, axes, resolutions and
 * property.
 */
#include "platform/inject/linux/uinput_events.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <vector>

namespace platform::uinput {
namespace {

// The scan code is fixed at 0, so the expected codes can only come from the virtual key.
std::vector<Event> Key(uint16_t vk, uint32_t flags) {
  Event ev[kMaxEventsPerInput];
  return {ev, ev + EncodeKey(KeyInput{vk, 0, flags}, ev)};
}

// The encoder reports the device through its third argument, so a local stands in when the caller
// does not ask for it.
std::vector<Event> Mouse(MouseInput in, MouseTarget* target = nullptr) {
  Event ev[kMaxEventsPerInput];
  MouseTarget t;
  const size_t n = EncodeMouse(in, ev, t);
  if (target) *target = t;
  return {ev, ev + n};
}

// The kernel hands events to readers as one frame up to SYN_REPORT, so each non-empty sequence has
// to end with it, and does so once.
const Event kSyn{EV_SYN, SYN_REPORT, 0};

TEST(UinputEvents, KeysTranslateAtTheEdgeAndIgnoreTheExtendedFlag) {
  struct Case {
    uint16_t vk;
    uint32_t flags;
    uint16_t code;
    int32_t value;
  } cases[] = {
      {0x41, 0, KEY_A, 1},
      {0x41, KEYEVENTF_KEYUP, KEY_A, 0},
      {VK_CONTROL, KEYEVENTF_EXTENDEDKEY, KEY_LEFTCTRL, 1},  // not the right-hand Ctrl
      {VK_MENU, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, KEY_LEFTALT, 0},
      {VK_LWIN, 0, KEY_LEFTMETA, 1},
      {0xBC, KEYEVENTF_EXTENDEDKEY, KEY_COMMA, 1},
      {0x87, 0, KEY_F24, 1},
      {0xE2, 0, KEY_102ND, 1},
      {VK_VOLUME_UP, KEYEVENTF_EXTENDEDKEY, KEY_VOLUMEUP, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Key(c.vk, c.flags), (std::vector<Event>{{EV_KEY, c.code, c.value}, kSyn})) << "vk " << c.vk;
  }
  // Not even a lone SYN_REPORT may come out for a key without a translation.
  EXPECT_TRUE(Key(0xDF, 0).empty());  // no Linux key
  EXPECT_TRUE(Key(0, 0).empty());
}

TEST(UinputEvents, MouseInputsPickTheirDeviceAndButtonsCarryNoMove) {
  MouseTarget t;
  // 0xC001 is a move with the absolute and virtual desktop flags. The coordinates pass through
  // unscaled, as the device axes do the mapping.
  EXPECT_EQ(Mouse({1000, 2000, 0, 0xC001}, &t),
            (std::vector<Event>{{EV_ABS, ABS_X, 1000}, {EV_ABS, ABS_Y, 2000}, kSyn}));
  EXPECT_EQ(t, MouseTarget::Absolute);
  // Same coordinates but 0xC002 lacks the move bit, so 1000 and 2000 must be dropped and only the
  // button press remains.
  EXPECT_EQ(Mouse({1000, 2000, 0, 0xC002}, &t), (std::vector<Event>{{EV_KEY, BTN_LEFT, 1}, kSyn}));
  EXPECT_EQ(Mouse({0, 0, 0, 0xC010}), (std::vector<Event>{{EV_KEY, BTN_RIGHT, 0}, kSyn}));
  EXPECT_EQ(Mouse({-3, 4, 0, 0x4001}, &t),
            (std::vector<Event>{{EV_REL, REL_X, -3}, {EV_REL, REL_Y, 4}, kSyn}));
  EXPECT_EQ(t, MouseTarget::Relative);
  // Press and release in one input keep that order, both inside a single frame.
  EXPECT_EQ(Mouse({0, 0, 0, MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP}),
            (std::vector<Event>{{EV_KEY, BTN_MIDDLE, 1}, {EV_KEY, BTN_MIDDLE, 0}, kSyn}));
  // One notch is 120 units: -120 gives -1 on the coarse axis and the full -120 on the fine one.
  // The 30 below is a quarter notch and gives no coarse step.
  EXPECT_EQ(Mouse({0, 0, -120, MOUSEEVENTF_WHEEL}),
            (std::vector<Event>{{EV_REL, REL_WHEEL, -1}, {EV_REL, REL_WHEEL_HI_RES, -120}, kSyn}));
  // A fraction of a notch moves only the fine axis.
  EXPECT_EQ(Mouse({0, 0, 30, MOUSEEVENTF_WHEEL}),
            (std::vector<Event>{{EV_REL, REL_WHEEL_HI_RES, 30}, kSyn}));
  EXPECT_TRUE(Mouse({5, 5, 0, 0}).empty());
}

// Builds a digitizer report with 16-bit values low byte first: x = 32767 (0x7FFF) is stored as
// 0xFF, 0x7F. The last argument is the y tilt with its sign turned, as the report carries it.
// Bytes after the tilt stay 0.
VmReport Report(uint8_t id, uint8_t status, uint16_t x, uint16_t y, uint16_t p, int8_t tx, int8_t negTy) {
  VmReport r{};
  r[0] = 0x40;
  r[1] = 10;
  r[2] = id;
  r[3] = status;
  r[4] = x & 0xFF;
  r[5] = x >> 8;
  r[6] = y & 0xFF;
  r[7] = y >> 8;
  r[8] = p & 0xFF;
  r[9] = p >> 8;
  r[10] = static_cast<uint8_t>(tx);
  r[11] = static_cast<uint8_t>(negTy);
  return r;
}

std::vector<Event> Vm(const VmReport& r) {
  Event ev[kMaxEventsPerInput];
  return {ev, ev + EncodeVmReport(r, ev)};
}

// The id decides the pressure scale: 4000 under id 5 becomes 8000, while 16000 under id 8 stays.
// The status decides tool and contact: 0x03 is the pen touching, 0x02 the pen hovering, 0xF3 and
// 0xE2 the same two states for the rubber.
TEST(UinputEvents, DigitizerReportsBecomePenState) {
  struct Case {
    uint8_t id, status;
    uint16_t p;
    int32_t pressure, pen, rubber, touch;
  } cases[] = {
      {5, 0x03, 4000, 8000, 1, 0, 1},   // 8K pressure doubled onto the 16K axis
      {8, 0x03, 16000, 16000, 1, 0, 1},  // 16K as it is
      {5, 0x02, 0, 0, 1, 0, 0},
      {5, 0xF3, 100, 200, 0, 1, 1},
      {5, 0xE2, 0, 0, 0, 1, 0},
      {5, 0x00, 0, 0, 0, 0, 0},  // the neutral report: everything out
  };
  for (const Case& c : cases) {
    // Position and tilt are the same in each row and are expected even for status 0x00. The y tilt
    // goes in as -20 and must come out as 20.
    const auto ev = Vm(Report(c.id, c.status, 32767, 12, c.p, 10, -20));
    EXPECT_EQ(ev, (std::vector<Event>{{EV_ABS, ABS_X, 32767},
                                      {EV_ABS, ABS_Y, 12},
                                      {EV_ABS, ABS_PRESSURE, c.pressure},
                                      {EV_ABS, ABS_TILT_X, 10},
                                      {EV_ABS, ABS_TILT_Y, 20},
                                      {EV_KEY, BTN_TOOL_PEN, c.pen},
                                      {EV_KEY, BTN_TOOL_RUBBER, c.rubber},
                                      {EV_KEY, BTN_TOUCH, c.touch},
                                      kSyn}))
        << "status " << int(c.status);
  }
  // This report lacks the 0x40 and 10 that Report puts first, so it gives no events at all, unlike
  // the neutral report, which still releases the tools.
  VmReport notControl{};
  EXPECT_TRUE(Vm(notControl).empty());
}

TEST(UinputEvents, PointerRecordsInContactAndOutOfRange) {
  Event ev[kMaxEventsPerInput];
  // The pointer flags 0x30006 include in range (2) and in contact (4), and the mask 0xD marks
  // pressure and both tilts as valid. Here the y tilt keeps its sign: -4 stays -4.
  PenPointerRecord down{PT_PEN, 0x30006, 100, 200, 0, 0, 0xD, 512, 3, -4};
  std::vector<Event> got(ev, ev + EncodePointer(down, ev));
  EXPECT_EQ(got, (std::vector<Event>{{EV_ABS, ABS_X, 100},
                                     {EV_ABS, ABS_Y, 200},
                                     {EV_ABS, ABS_PRESSURE, 512},
                                     {EV_ABS, ABS_TILT_X, 3},
                                     {EV_ABS, ABS_TILT_Y, -4},
                                     {EV_KEY, BTN_TOOL_PEN, 1},
                                     {EV_KEY, BTN_TOOL_RUBBER, 0},
                                     {EV_KEY, BTN_TOUCH, 1},
                                     {EV_KEY, BTN_STYLUS, 0},
                                     kSyn}));
  // The barrel button is a pen flag, so only penFlags changes against the record above.
  PenPointerRecord barrel = down;
  barrel.penFlags = PEN_FLAG_BARREL;
  got.assign(ev, ev + EncodePointer(barrel, ev));
  EXPECT_NE(std::find(got.begin(), got.end(), Event{EV_KEY, BTN_STYLUS, 1}), got.end());
  // With no pointer flags the pen is out of range: all four keys are released and no axis is sent,
  // so no position of 0, 0 leaks out. The inverted flag alone must not bring the rubber in.
  PenPointerRecord empty{};
  empty.penFlags = PEN_FLAG_INVERTED;
  got.assign(ev, ev + EncodePointer(empty, ev));
  EXPECT_EQ(got, (std::vector<Event>{{EV_KEY, BTN_TOOL_PEN, 0},
                                     {EV_KEY, BTN_TOOL_RUBBER, 0},
                                     {EV_KEY, BTN_TOUCH, 0},
                                     {EV_KEY, BTN_STYLUS, 0},
                                     kSyn}));
}

// libinput takes a device as a tablet only with ABS_X and ABS_Y, BTN_TOOL_PEN
// or BTN_STYLUS, and a resolution on both axes ("missing tablet capabilities:
// xy pen btn-stylus resolution"); udev tags it a tablet by the same pen keys,
// and the direct/pointer property decides whether it maps onto one screen.
TEST(UinputEvents, PenDevicesCarryWhatLibinputRequiresOfATablet) {
  // Resolution is in units per millimetre, rounded to a whole number: 32767 / 508 is about 64.5
  // and gives 65, 32767 / 285.75 about 114.7 and gives 115, and 1919 / 508 about 3.8 and gives 4.
  // A size of 0 or below must still yield a positive resolution.
  struct Case {
    const char* name;
    PenKind kind;
    int32_t maxX, maxY;
    double widthMm, heightMm;
    int32_t maxPressure;
    int property;
    int32_t resX, resY;
  } cases[] = {
      {"digitizer over a 1920x1080 desktop at 96 dpi", PenKind::Direct, 32767, 32767, 508.0, 285.75, 16383,
       INPUT_PROP_DIRECT, 65, 115},
      {"pointer pen in pixels", PenKind::Pointer, 1919, 1079, 508.0, 285.75, 1024, INPUT_PROP_POINTER, 4, 4},
      {"unknown size still gets a resolution", PenKind::Pointer, 99, 99, 0.0, -5.0, 1024, INPUT_PROP_POINTER, 100,
       100},
  };
  // Returns a pointer into the description, valid while d lives, or null for a missing axis; hence
  // the ASSERT before each use.
  auto axis = [](const PenDescription& d, uint16_t code) -> const AbsAxis* {
    for (const AbsAxis& a : d.axes)
      if (a.code == code) return &a;
    return nullptr;
  };
  for (const Case& c : cases) {
    const PenDescription d = DescribePen(c.kind, c.maxX, c.maxY, c.widthMm, c.heightMm, c.maxPressure);
    auto has = [&d](uint16_t key) { return std::find(d.keys.begin(), d.keys.end(), key) != d.keys.end(); };
    for (uint16_t key : {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS, BTN_STYLUS2})
      EXPECT_TRUE(has(key)) << c.name << " key " << key;
    const AbsAxis* x = axis(d, ABS_X);
    const AbsAxis* y = axis(d, ABS_Y);
    ASSERT_TRUE(x && y) << c.name;
    EXPECT_EQ(x->minimum, 0) << c.name;
    EXPECT_EQ(x->maximum, c.maxX) << c.name;
    EXPECT_EQ(y->maximum, c.maxY) << c.name;
    EXPECT_EQ(x->resolution, c.resX) << c.name;
    EXPECT_EQ(y->resolution, c.resY) << c.name;
    const AbsAxis* pressure = axis(d, ABS_PRESSURE);
    ASSERT_TRUE(pressure) << c.name;
    EXPECT_EQ(pressure->maximum, c.maxPressure) << c.name;
    // One radian is about 57.3 degrees, which rounds to the 57 expected for an axis counted in
    // degrees.
    for (uint16_t code : {ABS_TILT_X, ABS_TILT_Y}) {
      const AbsAxis* tilt = axis(d, code);
      ASSERT_TRUE(tilt) << c.name;
      EXPECT_LT(tilt->minimum, 0) << c.name;
      EXPECT_GT(tilt->maximum, 0) << c.name;
      EXPECT_EQ(tilt->resolution, 57) << c.name << ": degrees, in units per radian";
    }
    EXPECT_EQ(d.property, c.property) << c.name;
  }
  // 1920 / 96 is 20 inches, and 20 * 25.4 is 508 mm, the width used in the table above.
  EXPECT_NEAR(PixelsToMm(1920, 96), 508.0, 1e-9);
  EXPECT_NEAR(PixelsToMm(1920, 0), 508.0, 1e-9) << "an unknown dpi counts as 96";
}

}  // namespace
}  // namespace platform::uinput
