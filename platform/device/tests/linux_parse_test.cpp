// The Linux backend's parsers on recorded sysfs trees, descriptors and uevents,
// and the simulated tablet's description, which another process writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/device/device_paths.h"
#include "platform/device/linux/report_descriptor.h"
#include "platform/device/linux/string_descriptor.h"
#include "platform/device/linux/sysfs_hid.h"
#include "platform/device/linux/uevent.h"
#include "platform/device/sim/sim_wire.h"
#include "tests/support/child_process.h"

namespace {

using namespace platform;
using namespace platform::linuxdev;

std::filesystem::path Fixture(const std::string& name) {
  return testing_support::SourcePath("platform/device/tests/fixtures/" + name);
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

TEST(ReportDescriptor, TopLevelCollections) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<uint16_t, uint16_t>> want;
  };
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
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].usagePage, c.want[i].first) << c.name;
      EXPECT_EQ(got[i].usage, c.want[i].second) << c.name;
    }
  }
}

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
    EXPECT_EQ(p.size, c.size) << c.name;
    if (p.size) {
      EXPECT_EQ(p.data, c.raw.data() + 2) << c.name;
    }
  }
}

TEST(SysfsHid, RecordedTreeGivesWindowsShapedPaths) {
  const auto nodes = EnumHidrawNodes(Fixture("sysfs"), "/dev");
  ASSERT_EQ(nodes.size(), 2u) << "the serio keyboard has no path shape and is left out";
  const HidrawNode& usb = nodes[0];
  EXPECT_EQ(usb.name, "hidraw3");
  EXPECT_EQ(usb.devNode, "/dev/hidraw3");
  EXPECT_EQ(UsbDevNodeOf(usb.usbDevice, "/dev"), "/dev/bus/usb/001/005");
  ASSERT_EQ(usb.interfaces.size(), 2u);
  const std::string& data = usb.interfaces[0].path;
  const std::string& feature = usb.interfaces[1].path;
  EXPECT_NE(data.find("vid_256c"), std::string::npos);
  EXPECT_NE(data.find("&mi_00&col01"), std::string::npos);
  EXPECT_NE(feature.find("&mi_00&col02"), std::string::npos);
  EXPECT_EQ(usb.interfaces[0].usagePage, 0x0D);
  EXPECT_EQ(usb.interfaces[1].usagePage, 0xFF00);
  // The feature collection pairs with the data collection: parts 0, 1 and 4 agree.
  const auto a = Split(data, '&'), b = Split(feature, '&');
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GE(a.size(), 6u);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_EQ(a[4], b[4]);
  EXPECT_NE(a[3], b[3]);

  const HidrawNode& ble = nodes[1];
  ASSERT_EQ(ble.interfaces.size(), 1u);
  EXPECT_TRUE(ble.usbDevice.empty());
  EXPECT_TRUE(ble.interfaces[0].bluetoothLe);
  EXPECT_NE(ble.interfaces[0].path.find("vid&02256c"), std::string::npos);
  const std::string& parent = ble.interfaces[0].parentDeviceId;
  EXPECT_EQ(parent.rfind("BTHLEDEVICE\\", 0), 0u);
  EXPECT_NE(parent.find("AABBCCDDEEFF"), std::string::npos);
  // The GATT service path of the same device holds the parent id's "_DEV" part.
  BleDeviceFields f{0x256C, 0x64, 1, 0xAABBCCDDEEFFull, 0};
  const std::string service = MakeGattServicePath(f, 0xFFE0);
  std::string part = parent.substr(parent.find("_DEV"), parent.rfind('\\') - parent.find("_DEV"));
  for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(service.find(part), std::string::npos);
}

TEST(SysfsHid, VendorInterfaceWithItsPipe) {
  const auto ifaces = EnumVendorUsbInterfaces(Fixture("sysfs"), "/dev");
  ASSERT_EQ(ifaces.size(), 1u);
  EXPECT_EQ(ifaces[0].interfaceNumber, 1);
  EXPECT_NE(ifaces[0].path.find("\\\\?\\usb#vid_256c&pid_006d&mi_01"), std::string::npos);
  ASSERT_EQ(ifaces[0].pipes.size(), 1u);
  EXPECT_EQ(ifaces[0].pipes[0].pipeId, 0x81);
  EXPECT_EQ(ifaces[0].pipes[0].pipeType, UsbPipeType::kInterrupt);
  EXPECT_EQ(ifaces[0].pipes[0].maximumPacketSize, 64);
  EXPECT_EQ(ifaces[0].devNode, "/dev/bus/usb/001/005");
}

TEST(SysfsHid, UeventAndAddressParsing) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t bus, vid, pid;
  };
  for (const Case& c : std::vector<Case>{{"HID_ID=0003:0000256C:0000006D\nHID_UNIQ=x\n", true, 3, 0x256C, 0x6D},
                                         {"HID_ID=0005:0000256C:00000064", true, 5, 0x256C, 0x64},
                                         {"HID_ID=0003:256C", false, 0, 0, 0},
                                         {"HID_ID=garbage", false, 0, 0, 0},
                                         {"", false, 0, 0, 0}}) {
    HidUevent ev;
    EXPECT_EQ(ParseHidUevent(c.text, ev), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::tie(ev.bus, ev.vendorId, ev.productId), std::tie(c.bus, c.vid, c.pid)) << c.text;
    }
  }
  EXPECT_EQ(ParseBluetoothAddress("aa:bb:cc:dd:ee:ff"), 0xAABBCCDDEEFFull);
  EXPECT_FALSE(ParseBluetoothAddress(""));
  EXPECT_FALSE(ParseBluetoothAddress("aa:bb:cc"));
}

TEST(Uevent, NetlinkMessages) {
  const auto add = ReadWholeFile(Fixture("uevent-hidraw-add.bin"));
  ASSERT_TRUE(add);
  Uevent ev;
  ASSERT_TRUE(ParseUevent(add->data(), add->size(), ev));
  EXPECT_EQ(ev.action, "add");
  EXPECT_EQ(ev.subsystem, "hidraw");
  EXPECT_EQ(ev.Var("DEVNAME"), "hidraw3");
  EXPECT_EQ(std::filesystem::path(ev.devpath).filename(), "hidraw3");

  const auto remove = ReadWholeFile(Fixture("uevent-usb-interface-remove.bin"));
  ASSERT_TRUE(remove);
  ASSERT_TRUE(ParseUevent(remove->data(), remove->size(), ev));
  EXPECT_EQ(ev.action, "remove");
  EXPECT_EQ(ev.Var("DEVTYPE"), "usb_interface");

  // Cut short at any point: never a crash, and never a message without its keys.
  for (size_t n = 0; n < add->size(); ++n) {
    Uevent cut;
    if (ParseUevent(add->data(), n, cut)) {
      EXPECT_FALSE(cut.devpath.empty());
    }
  }
  const char libudev[] = "libudev\0\xfe\xed\xca\xfe";
  EXPECT_FALSE(ParseUevent(libudev, sizeof libudev, ev));
}

TEST(SimTabletDesc, RoundTripsAndRefusesWhatIsNoDescription) {
  simdev::SimTabletDesc desc;
  desc.id = "t1";
  desc.vendorId = 0x256C;
  desc.productId = 0x006D;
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
  for (const std::string& text : {std::string(), std::string("[]"), std::string(R"({"id":7})"), deep}) {
    EXPECT_FALSE(simdev::DescFromJson(text, back)) << text.substr(0, 40);
  }
  EXPECT_EQ(back.id, "t1");  // left as it was
}

}  // namespace
