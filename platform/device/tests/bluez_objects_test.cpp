// Mapping BlueZ's objects onto GATT service paths, on a recorded tree.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/device_paths.h"
#include "platform/device/device_services.h"
#include "platform/device/linux/bluez_objects.h"
#include "tests/support/child_process.h"

namespace {

using namespace platform;
using namespace platform::linuxdev;

// kService is built from this string, so the order of the two lines matters.
const std::string kTablet = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
const std::string kService = kTablet + "/service0020";

// GetManagedObjects of an adapter with a tablet (HID over GATT and FFE0)
// connected, as bluetoothd 5.66 reports it.
BluezObjects TabletTree() {
  // Every call builds a new tree, so a test can change its copy freely. Values are given their
  // exact type, such as std::string or int64_t, because the mapping looks at types: a "Connected"
  // of int64_t 1 does not count as true.
  BluezObjects t;
  t["/org/bluez/hci0"]["org.bluez.Adapter1"] = {{"Address", std::string("00:11:22:33:44:55")}, {"Powered", true}};
  t[kTablet]["org.bluez.Device1"] = {{"Address", std::string("AA:BB:CC:DD:EE:FF")},
                                     {"Connected", true},
                                     {"Modalias", std::string("usb:v256Cp0064d0110")},
                                     {"Adapter", std::string("/org/bluez/hci0")}};
  // An interface without properties, which the mapping has to pass over.
  t[kTablet]["org.freedesktop.DBus.Properties"] = {};
  // The HID service, 0x1812. It must not show up in a search for FFE0, but a search for its own
  // UUID finds it.
  t[kTablet + "/service000b"]["org.bluez.GattService1"] = {
      {"UUID", std::string("00001812-0000-1000-8000-00805f9b34fb")}, {"Device", kTablet}};
  t[kService]["org.bluez.GattService1"] = {
      {"UUID", std::string("0000ffe0-0000-1000-8000-00805f9b34fb")}, {"Device", kTablet}, {"Primary", true}};
  // Listed out of handle order on purpose: "Handle" wins over the name.
  t[kService + "/char0021"]["org.bluez.GattCharacteristic1"] = {
      {"UUID", std::string("0000ffe2-0000-1000-8000-00805f9b34fb")},
      {"Service", kService},
      {"Handle", int64_t{0x25}},
      {"Flags", std::vector<std::string>{"write-without-response", "write", "notify"}}};
  // Has no "Handle", so 0x24 is read from the name. That places it before char0021, whose "Handle"
  // says 0x25.
  t[kService + "/char0024"]["org.bluez.GattCharacteristic1"] = {
      {"UUID", std::string("0000ffe1-0000-1000-8000-00805f9b34fb")},
      {"Service", kService},
      {"Flags", std::vector<std::string>{"notify"}}};
  // A descriptor lies below its characteristic in the tree and must not be taken for one: the
  // service is expected to have three characteristics, not four.
  t[kService + "/char0024/desc0026"]["org.bluez.GattDescriptor1"] = {
      {"UUID", std::string("00002902-0000-1000-8000-00805f9b34fb")}};
  // A vendor's 128-bit UUID and no "Flags": expected as short UUID 0 with every capability off.
  t[kService + "/char0030"]["org.bluez.GattCharacteristic1"] = {
      {"UUID", std::string("6e400003-b5a3-f393-e0a9-e50e24dcca9e")}, {"Service", kService}};
  return t;
}

// The fields that the tree's Modalias and Address should lead to. The revision keeps its default,
// which the paths show as 0001, and not the 0110 from the Modalias.
BleDeviceFields TabletFields() {
  BleDeviceFields f;
  f.vendorId = 0x256C;
  f.productId = 0x0064;
  f.address = 0xAABBCCDDEEFFull;
  f.instance = InstanceIdOf("aa:bb:cc:dd:ee:ff");
  return f;
}

// Keeps the order in which FindGattServices lists the services, so tests can compare by index.
std::vector<std::string> PathsOf(const BluezObjects& tree) {
  std::vector<std::string> out;
  for (const BluezGattService& s : FindGattServices(tree, kGattServiceFFE0, kTabletVendorId)) out.push_back(s.path);
  return out;
}

TEST(BluezObjects, Modalias) {
  const auto usb = ParseModalias("usb:v256Cp0064d0110");
  ASSERT_TRUE(usb);
  EXPECT_EQ(usb->source, "usb");
  EXPECT_EQ(usb->vendorId, 0x256C);
  EXPECT_EQ(usb->productId, 0x0064);
  EXPECT_EQ(usb->version, 0x0110);
  // The source before the colon may be something other than usb, and the hex digits may be lower
  // case.
  EXPECT_EQ(ParseModalias("bluetooth:v256cp0064d0001")->vendorId, 0x256C);
  // The bad texts are in turn empty, without fields, without a version, with a character too many,
  // with a wrong field letter, with a digit that is not hex, and without a source. The whole text
  // has to match, not just its beginning.
  for (const char* bad : {"", "usb", "usb:v256Cp0064", "usb:v256Cp0064d0110x", "usb:x256Cp0064d0110",
                          "usb:v25GCp0064d0110", "v256Cp0064d0110"})
    EXPECT_FALSE(ParseModalias(bad)) << bad;
}

// A short form exists only for a UUID made of the Bluetooth base UUID and a 16-bit number.
// Anything else gives 0, including a last digit that differs, a number above 0xFFFF or a text that
// is cut off.
TEST(BluezObjects, ShortUuid) {
  EXPECT_EQ(ShortUuidOf("0000ffe0-0000-1000-8000-00805f9b34fb"), 0xFFE0);
  EXPECT_EQ(ShortUuidOf("0000FFE1-0000-1000-8000-00805F9B34FB"), 0xFFE1);
  EXPECT_EQ(ShortUuidOf("0001ffe0-0000-1000-8000-00805f9b34fb"), 0);  // 32-bit UUID
  EXPECT_EQ(ShortUuidOf("0000ffe0-0000-1000-8000-00805f9b34fc"), 0);
  EXPECT_EQ(ShortUuidOf("0000ffe0"), 0);
  EXPECT_EQ(ShortUuidOf("0000zzzz-0000-1000-8000-00805f9b34fb"), 0);
}

TEST(BluezObjects, TabletServiceAndItsCharacteristics) {
  const std::vector<BluezGattService> services = FindGattServices(TabletTree(), kGattServiceFFE0, kTabletVendorId);
  ASSERT_EQ(services.size(), 1u);
  const BluezGattService& s = services[0];
  // Compares with the path built from the expected fields, so the mapping and the path builder
  // have to agree exactly.
  EXPECT_EQ(s.path, MakeGattServicePath(TabletFields(), kGattServiceFFE0));
  // What the driver's Bluetooth LE service filter looks for.
  EXPECT_NE(s.path.find("bthledevice#"), std::string::npos);
  EXPECT_NE(s.path.find("dev_vid&02256c_pid&0064_rev&0001_aabbccddeeff"), std::string::npos) << s.path;
  EXPECT_EQ(s.serviceObject, kService);
  EXPECT_EQ(s.deviceObject, kTablet);

  // The characteristics come in handle order 0x24, 0x25, 0x30. By object name char0021 would be
  // first, but its "Handle" of 0x25 moves it to second place.
  ASSERT_EQ(s.characteristics.size(), 3u);
  const GattCharacteristic& pen = s.characteristics[0].info;
  EXPECT_EQ(s.characteristics[0].objectPath, kService + "/char0024");
  EXPECT_EQ(pen.shortUuid, kGattCharPenData);
  EXPECT_EQ(pen.attributeHandle, 0x24);
  EXPECT_TRUE(pen.notifiable);
  EXPECT_FALSE(pen.writable || pen.writableWithoutResponse);
  const GattCharacteristic& cmd = s.characteristics[1].info;
  EXPECT_EQ(cmd.shortUuid, kGattCharCommand);
  EXPECT_EQ(cmd.attributeHandle, 0x25);
  EXPECT_TRUE(cmd.notifiable && cmd.writable && cmd.writableWithoutResponse);
  const GattCharacteristic& other = s.characteristics[2].info;
  // Zero says that there is no short form, yet the characteristic stays in the list.
  EXPECT_EQ(other.shortUuid, 0);
  EXPECT_EQ(other.attributeHandle, 0x30);
  EXPECT_FALSE(other.notifiable || other.writable || other.writableWithoutResponse);
}

TEST(BluezObjects, DevicesThatAreNotListed) {
  // Each case makes one change to a tree that otherwise lists the tablet, so an empty result can
  // be put down to that change.
  struct Case {
    const char* name;
    std::function<void(BluezObjects&)> change;
  };
  const std::vector<Case> cases = {
      {"disconnected", [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"]["Connected"] = false; }},
      {"no Connected", [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"].erase("Connected"); }},
      {"other vendor",
       [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"]["Modalias"] = std::string("usb:v046Dp0064d0110"); }},
      {"no modalias", [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"].erase("Modalias"); }},
      {"bad address",
       [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"]["Address"] = std::string("AA:BB:CC"); }},
      {"Connected of the wrong type", [](BluezObjects& t) { t[kTablet]["org.bluez.Device1"]["Connected"] = int64_t{1}; }},
      {"no FFE0 service", [](BluezObjects& t) { t.erase(kService); }},
      {"service of a device BlueZ does not list", [](BluezObjects& t) { t.erase(kTablet); }},
      {"service without a device", [](BluezObjects& t) { t[kService]["org.bluez.GattService1"].erase("Device"); }},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case keeps the changes from adding up.
    BluezObjects tree = TabletTree();
    c.change(tree);
    EXPECT_TRUE(PathsOf(tree).empty()) << c.name;
  }
}

TEST(BluezObjects, SeveralDevicesInObjectOrderOneServiceEach) {
  BluezObjects tree = TabletTree();
  // 11_22... sorts before AA_BB..., so this device is expected first although it is added last.
  const std::string second = "/org/bluez/hci0/dev_11_22_33_44_55_66";
  tree[second]["org.bluez.Device1"] = {{"Address", std::string("11:22:33:44:55:66")},
                                       {"Connected", true},
                                       {"Modalias", std::string("bluetooth:v256Cp0065d0001")}};
  tree[second + "/service0010"]["org.bluez.GattService1"] = {
      {"UUID", std::string("0000ffe0-0000-1000-8000-00805f9b34fb")}, {"Device", second}};
  // A second FFE0 on the tablet would give the same path again.
  tree[kTablet + "/service0040"]["org.bluez.GattService1"] = {
      {"UUID", std::string("0000ffe0-0000-1000-8000-00805f9b34fb")}, {"Device", kTablet}};
  // The tree now has three FFE0 services but two paths are expected. A path is made from the
  // device's fields and the service UUID, so the tablet's second FFE0 would repeat the first one's
  // path and is left out.
  const std::vector<std::string> paths = PathsOf(tree);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0].find("pid&0065_rev&0001_112233445566"), std::string::npos) << paths[0];
  EXPECT_EQ(paths[1], MakeGattServicePath(TabletFields(), kGattServiceFFE0));
  // The tablet alone has a 0x1812 service, so searching for that UUID gives one entry even with
  // two devices connected.
  EXPECT_TRUE(FindGattServices(tree, 0x1812, kTabletVendorId).size() == 1);
}

// The HID interface of the tablet's HID over GATT (bus 0005, HID_UNIQ
// aa:bb:cc:dd:ee:ff) as the udev enumeration gives it.
class RecordedHid final : public IDeviceServices {
 public:
  std::vector<HidInterfaceInfo> EnumHidInterfaces() override {
    // Same vendor, product, address and instance as TabletFields, so this interface and the GATT
    // path describe the same device.
    const BleDeviceFields fields{0x256C, 0x0064, 1, 0xAABBCCDDEEFFull, InstanceIdOf("aa:bb:cc:dd:ee:ff")};
    HidInterfaceInfo info;
    info.path = MakeBleHidPath(fields, 0);
    info.vendorId = 0x256C;
    info.productId = 0x0064;
    info.bluetoothLe = true;
    info.parentDeviceId = MakeBleHidParentId(fields);
    return {info};
  }
  // The members from here on are stubs that find and open nothing; the child lookup is given just
  // the HID listing to work with.
  std::unique_ptr<IHidDevice> OpenHid(const std::string&, HidAccess, uint32_t*) override { return nullptr; }
  std::vector<std::string> EnumUsbInterfaces() override { return {}; }
  std::unique_ptr<IUsbDevice> OpenUsb(const std::string&, uint32_t*) override { return nullptr; }
  std::vector<std::string> EnumGattServiceInterfaces(uint16_t) override { return {}; }
  std::unique_ptr<IGattService> OpenGattService(const std::string&, uint32_t*) override { return nullptr; }
  // A reference has to be returned and there is no notifier to refer to, so a lookup that asked
  // for one would end the test process.
  IDeviceNotifier& Notifier() override { std::abort(); }
};

TEST(BluezObjects, HidChildIsTheHidrawNodeWithTheSameAddress) {
  RecordedHid hid;
  const std::vector<std::string> tablet = PathsOf(TabletTree());
  ASSERT_EQ(tablet.size(), 1u);
  EXPECT_TRUE(HasBleHidChild(hid, tablet[0]));

  BluezObjects elsewhere = TabletTree();
  // Only the last byte of the address differs, which must be enough to make it another device.
  elsewhere[kTablet]["org.bluez.Device1"]["Address"] = std::string("AA:BB:CC:DD:EE:00");
  // Makes sure that the changed tablet is still listed. Otherwise there would be no path to test
  // and the index below would run past the end.
  ASSERT_EQ(PathsOf(elsewhere).size(), 1u);
  EXPECT_FALSE(HasBleHidChild(hid, PathsOf(elsewhere)[0]));

  BluezObjects otherProduct = TabletTree();
  // Here the address matches and the product does not (0065 against 0064), so the address alone
  // does not make a child.
  otherProduct[kTablet]["org.bluez.Device1"]["Modalias"] = std::string("usb:v256Cp0065d0110");
  EXPECT_FALSE(HasBleHidChild(hid, PathsOf(otherProduct)[0]));
}

TEST(BluezObjects, NotifiedValue) {
  const std::vector<uint8_t> bytes{0x02, 0x81, 0x10};
  EXPECT_EQ(NotifiedValue("org.bluez.GattCharacteristic1", {{"Value", bytes}}), bytes);
  // An empty value is still a notification. It must come back as an empty vector, distinct from
  // the missing result of the cases below.
  EXPECT_EQ(NotifiedValue("org.bluez.GattCharacteristic1", {{"Value", std::vector<uint8_t>{}}}),
            std::vector<uint8_t>{});
  // No result when the change is about another property, when "Value" is not a byte array, or when
  // the interface is not a characteristic.
  EXPECT_FALSE(NotifiedValue("org.bluez.GattCharacteristic1", {{"Notifying", true}}));
  EXPECT_FALSE(NotifiedValue("org.bluez.GattCharacteristic1", {{"Value", std::string("x")}}));
  EXPECT_FALSE(NotifiedValue("org.bluez.GattDescriptor1", {{"Value", bytes}}));
}

TEST(BluezObjects, Errors) {
  // NoReply is the D-Bus error of a call that was not answered in time, hence the time-out code.
  EXPECT_EQ(ErrorOfBluez("org.freedesktop.DBus.Error.NoReply"), kErrSemTimeout);
  // UnknownObject is what a call gets when the device's objects have left the bus, so it maps to
  // the same code as BlueZ's own NotConnected.
  EXPECT_EQ(ErrorOfBluez("org.freedesktop.DBus.Error.UnknownObject"), kErrDeviceNotConnected);
  EXPECT_EQ(ErrorOfBluez("org.bluez.Error.NotConnected"), kErrDeviceNotConnected);
  EXPECT_EQ(ErrorOfBluez("org.bluez.Error.NotPermitted"), kErrAccessDenied);
  // A failure that names no cause becomes the general error code.
  EXPECT_EQ(ErrorOfBluez("org.bluez.Error.Failed"), kErrGenFailure);
}

}  // namespace
