// The Linux backend's parsers of descriptors and udev's HID ids, its log line
// for a device it may not open, and the simulated tablet's description, which
// another process writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device_paths.h"
#include "platform/device/linux/report_descriptor.h"
#include "platform/device/linux/string_descriptor.h"
#include "platform/device/linux/linux_device_services.h"
#include "platform/device/linux/udev_devices.h"
#include "platform/device/sim/sim_wire.h"

namespace {

using namespace platform;
using namespace platform::linuxdev;

// The expected pairs are usage page and usage. Input without a collection, even an empty one, must
// still give one {0, 0} entry rather than an empty list, so callers can count on a first element.
TEST(ReportDescriptor, TopLevelCollections) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<uint16_t, uint16_t>> want;
  };
  // First row traced: 05 0D sets page 0x0D, 09 02 the usage, and A1 01 opens a collection at depth
  // 0, giving {0x0D, 0x02}. The A1 00 inside it is nested and adds nothing. Two C0 return to depth
  // 0, where 06 00 FF (page 0xFF00, low byte first), 09 01 and A1 01 give {0xFF00, 0x01}. In the
  // last row the unmatched C0 items must not take the depth below 0, or the real collection after
  // them would be missed.
  const std::vector<Case> cases = {
      {"pen and vendor",
       {0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x20, 0xA1, 0x00, 0xC0, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1,
        0x01, 0xC0},
       {{0x0D, 0x02}, {0xFF00, 0x01}}},
      {"nested application is not top level",
       {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x01, 0xC0, 0xC0}, {{0x01, 0x02}}},
      {"extended usage carries its page", {0x0B, 0x02, 0x00, 0x0D, 0x00, 0xA1, 0x01, 0xC0}, {{0x0D, 0x02}}},
      {"push and pop keep the page", {0x05, 0x0D, 0xA4, 0x05, 0x01, 0xB4, 0x09, 0x04, 0xA1, 0x01, 0xC0}, {{0x0D, 0x04}}},
      {"long item skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x05, 0x0D, 0x09, 0x01, 0xA1, 0x01, 0xC0}, {{0x0D, 0x01}}},
      {"truncated item", {0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0x26, 0xFF}, {{0x0D, 0x02}}},
      {"truncated long item", {0xFE, 0x40}, {{0, 0}}},
      {"empty", {}, {{0, 0}}},
      {"stray end collections", {0xC0, 0xC0, 0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01}, {{0x0D, 0x02}}},
  };
  for (const Case& c : cases) {
    const auto got = ParseTopLevelCollections(c.bytes.data(), c.bytes.size());
    // A fatal check, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].usagePage, c.want[i].first) << c.name;
      EXPECT_EQ(got[i].usage, c.want[i].second) << c.name;
    }
  }
}

// The payload is the smaller of bLength and the bytes that arrived, less the 2-byte header,
// rounded down to whole UTF-16 units. {200, 3, ...} with 6 bytes gives 6 - 2 = 4, and bLength 5
// gives 3, cut to 2. A bLength below 2 must give 0 and not wrap round to a huge unsigned size.
TEST(StringDescriptor, PayloadIsBoundedByWhatArrived) {
  struct Case {
    const char* name;
    std::vector<uint8_t> raw;
    bool ok;
    size_t size;
  };
  const std::vector<Case> cases = {
      {"normal", {6, 3, 'A', 0, 'B', 0}, true, 4},
      {"bLength beyond the transfer", {200, 3, 'A', 0, 'B', 0}, true, 4},
      {"odd bLength drops the dangling byte", {5, 3, 'A', 0, 'B'}, true, 2},
      {"zero bLength", {0, 3, 'A', 0}, true, 0},
      {"bLength 1", {1, 3}, true, 0},
      {"no terminator needed", {4, 3, 'Z', 0}, true, 2},
      {"wrong type", {4, 2, 'A', 0}, false, 0},
      {"one byte", {4}, false, 0},
      {"nothing", {}, false, 0},
  };
  for (const Case& c : cases) {
    DescriptorPayload p;
    EXPECT_EQ(StringDescriptorPayload(c.raw.data(), c.raw.size(), p), c.ok) << c.name;
    // Checked for refused input too: the size has to be 0 there, not just the return value false.
    EXPECT_EQ(p.size, c.size) << c.name;
    if (p.size) {
      // The payload points into the caller's buffer and is no copy, so it is valid only as long as
      // that buffer.
      EXPECT_EQ(p.data, c.raw.data() + 2) << c.name;
    }
  }
}

// The id is bus, vendor and product in hex, split by colons. The whole text must match: one
// trailing character, as in the third row, refuses it.
TEST(UdevDevices, HidIdAndAddressParsing) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t bus, vid, pid;
  };
  for (const Case& c : std::vector<Case>{{"0003:0000256C:0000006D", true, 3, 0x256C, 0x6D},
                                         {"0005:0000256C:00000064", true, 5, 0x256C, 0x64},
                                         {"0003:0000256C:0000006Dx", false, 0, 0, 0},
                                         {"0003:256C", false, 0, 0, 0},
                                         {"garbage", false, 0, 0, 0},
                                         {"", false, 0, 0, 0}}) {
    const std::optional<HidId> id = ParseHidId(c.text);
    EXPECT_EQ(id.has_value(), c.ok) << c.text;
    if (id) {
      EXPECT_EQ(std::tie(id->bus, id->vendorId, id->productId), std::tie(c.bus, c.vid, c.pid)) << c.text;
    }
  }
  // The first octet written becomes the highest byte of the 48-bit number.
  EXPECT_EQ(ParseBluetoothAddress("aa:bb:cc:dd:ee:ff"), 0xAABBCCDDEEFFull);
  EXPECT_FALSE(ParseBluetoothAddress(""));
  EXPECT_FALSE(ParseBluetoothAddress("aa:bb:cc"));
}

TEST(UdevDevices, ADeniedOpenNamesItsReasonAndTheRule) {
  const std::string denied = DescribeOpenFailure(SysError{EACCES, "open /dev/hidraw3"});
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(denied.rfind("device open failed: open /dev/hidraw3: Permission denied (13); install the suite's udev "
                         "rule 70-norvi-tablet.rules into /etc/udev/rules.d",
                         0),
            0u)
      << denied;
  EXPECT_NE(DescribeOpenFailure(SysError{EPERM, "open /dev/bus/usb/001/005"}).find("70-norvi-tablet.rules"),
            std::string::npos);
  // Compared as a whole line, which proves that no hint about the rule follows: a permission rule
  // cannot bring back a device that is gone.
  EXPECT_EQ(DescribeOpenFailure(SysError{ENODEV, "open /dev/hidraw3"}),
            "device open failed: open /dev/hidraw3: No such device (19)");
}

TEST(SimTabletDesc, RoundTripsAndRefusesWhatIsNoDescription) {
  simdev::SimTabletDesc desc;
  desc.id = "t1";
  desc.vendorId = 0x256C;
  desc.productId = 0x006D;
  // Positional initialisation: a field added or moved in the struct shifts these values. The
  // checks below expect 0xFF0A in usagePage and true in bluetoothLe.
  desc.hid.push_back({"hid-path-0", 1, 2, 0xFF0A, 0x0001, true, "parent"});
  simdev::SimTabletDesc back;
  ASSERT_TRUE(simdev::DescFromJson(simdev::DescToJson(desc), back));
  EXPECT_EQ(back.id, "t1");
  EXPECT_EQ(back.vendorId, 0x256C);
  EXPECT_EQ(back.productId, 0x006D);
  ASSERT_EQ(back.hid.size(), 1u);
  EXPECT_EQ(back.hid[0].path, "hid-path-0");
  EXPECT_EQ(back.hid[0].usagePage, 0xFF0A);
  EXPECT_TRUE(back.hid[0].bluetoothLe);
  EXPECT_EQ(back.hid[0].parentDeviceId, "parent");

  // Nesting beyond the JSON reader's depth limit makes it throw: refused like any broken text.
  const std::string deep = R"({"id":"t2","hid":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
  // Refused in turn are empty text, a root that is no object, an id of the wrong type, and the
  // deep nesting. The last has a valid id "t2" ahead of the broken part, so a parser that filled
  // its output while reading would show up in the final check.
  for (const std::string& text : {std::string(), std::string("[]"), std::string(R"({"id":7})"), deep}) {
    EXPECT_FALSE(simdev::DescFromJson(text, back)) << text.substr(0, 40);
  }
  EXPECT_EQ(back.id, "t1");  // left as it was
}

}  // namespace
