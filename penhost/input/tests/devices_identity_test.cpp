// The identification records: RD string and information block parsing, the
// path filters, and the tablet-info JSON.

#include <gtest/gtest.h>

#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_path_filters.h"
#include "penhost/input/tablet_info.h"
#include "penhost/input/tablet_info_json.h"
#include "penhost/input/tests/devices_fake_services.h"
#include "penhost/settings/tablet_desc.h"

namespace pi = penhost::input;
using devices_test::Bytes;

namespace {

// Letter case must survive the split: the "norvi" row expects lower-case parts, because raising
// the case is left to UpperCaseCodes. Leading blanks must not yield an empty first part.
TEST(DevicesIdentity, RDStringSplitsAtSeparators) {
  struct Case {
    const char* text;
    const char* customer;
    const char* rd;
    const char* date;
  } cases[] = {
      {"ABCDE_FGHI_230101", "ABCDE", "FGHI", "230101"},   // the positional layout
      {"NORVI_DEV02_230815", "NORVI", "DEV02", "230815"},  // five-character RD codes
      {"GRP007 DEV16 221130", "GRP007", "DEV16", "221130"},
      {"  norvi_dev01_2301", "norvi", "dev01", "2301"},     // blanks are separators too
      {"ABCDE_FG", "ABCDE", "FG", ""},                      // short: missing parts stay empty
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh record for each row, so a part expected to be empty cannot be hidden or spoilt by
    // the row before.
    pi::ZTabletInfo info;
    pi::ParseRDString(c.text, info);
    EXPECT_EQ(info.strCustomerCode, c.customer) << c.text;
    EXPECT_EQ(info.strRDCode, c.rd) << c.text;
    EXPECT_EQ(info.strRDCodeOrg, c.rd) << c.text;
    EXPECT_EQ(info.strFirmwareDate, c.date) << c.text;
  }
}

TEST(DevicesIdentity, Utf16RDStringWithoutTerminatorStaysInsideTheBuffer) {
  Bytes full(128, 'A');  // 64 units of U+4141, no zero anywhere
  pi::ZTabletInfo info;
  // With no zero unit in the data, only the byte count can end the parse.
  pi::ParseRDStringUtf16(full, info);
  EXPECT_FALSE(info.strCustomerCode.empty());

  Bytes odd = devices_test::Utf16("NORVI_DEV02_230815");
  // 36 bytes of text plus one make 37; the half unit at the end must not disturb the parts before
  // it.
  odd.push_back('X');  // an odd byte count
  pi::ParseRDStringUtf16(odd, info);
  EXPECT_EQ(info.strRDCode, "DEV02");
}

TEST(DevicesIdentity, InfoBlockFieldsAndShortBlocks) {
  pi::ZTabletInfo info;
  // 0x012345 does not fit in 16 bits, so this fails unless the third byte of the X field is read.
  ASSERT_TRUE(pi::ParseInfoBlock(devices_test::InfoBlock(0x012345, 0x00ABCD, 8191), info));
  EXPECT_EQ(info.MaxX, 0x012345);
  EXPECT_EQ(info.MaxY, 0x00ABCD);
  EXPECT_EQ(info.MaxPressure, 8191);
  // From the block's fixed bytes 0x88 0x13: 0x1388 = 5000.
  EXPECT_EQ(info.LPI, 5000);
  EXPECT_EQ(info.PenButtons, 2);
  EXPECT_EQ(info.ExpressKeys, 8);
  pi::ZTabletInfo untouched;
  // One byte short of the 16 needed: the parse must refuse the block and leave the record as it
  // was, not fill in the fields that did arrive.
  EXPECT_FALSE(pi::ParseInfoBlock(Bytes(15, 1), untouched));
  EXPECT_EQ(untouched.MaxX, 0);
}

TEST(DevicesIdentity, StringDescriptorPayloadClampsDeviceLengths) {
  const uint8_t raw[] = {0xFF, 3, 'A', 0, 'B', 0};
  // The device claims 255 bytes but 6 arrived; less the two header bytes, 4 remain.
  EXPECT_EQ(pi::StringDescriptorPayload(raw, sizeof raw).size(), 4u);  // bLength past what arrived
  const uint8_t zero[] = {0, 3, 'A', 0};
  // A length below the two header bytes must give an empty payload; subtracting 2 from it unsigned
  // would wrap to a huge size.
  EXPECT_TRUE(pi::StringDescriptorPayload(zero, sizeof zero).empty());
  const uint8_t odd[] = {5, 3, 'A', 0, 'B'};
  // 5 - 2 = 3 bytes, rounded down to 2 so that only whole UTF-16 units are left.
  EXPECT_EQ(pi::StringDescriptorPayload(odd, sizeof odd).size(), 2u);
  // A single byte does not even hold the header.
  EXPECT_TRUE(pi::StringDescriptorPayload(raw, 1).empty());
  EXPECT_EQ(pi::StringRequestSetup(201, 64).length, 64);  // never more than the buffer
}

// The two keys treat case differently: the path key appends the RD code as it stands in the
// record, giving "_dev02", while ModelCode gives upper case, as the tablet configuration's names
// are written. The connection type passed to the constructor also sets BluetoothConnected.
TEST(DevicesIdentity, KeysOfARecord) {
  pi::ZTabletInfo info;
  pi::ParseRDString("norvi_dev02_230815", info);
  pi::ZDevInfo dev("\\\\?\\hid#x", pi::kConnBle, info);
  EXPECT_TRUE(dev.info.BluetoothConnected);
  EXPECT_EQ(dev.GetPathKey(), "\\\\?\\hid#x_dev02");
  EXPECT_EQ(pi::ModelCode(info), "NORVI_DEV02");
}

// Matching ignores case, and a data path may lack the collection part, as the short upper-case
// path shows. Another interface number or another vendor is refused. Bluetooth LE paths write the
// vendor as "vid&02256c" and need to be recognised in that form too.
TEST(DevicesIdentity, PathFilters) {
  const std::string data = "\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#7&1a2b3c4d&0&0000#{4d1e55b2}";
  const std::string feature = "\\\\?\\hid#vid_256c&pid_006d&mi_00&col02#7&1a2b3c4d&0&0001#{4d1e55b2}";
  const std::string otherDevice = "\\\\?\\hid#vid_256c&pid_006d&mi_00&col02#7&99999999&0&0001#{4d1e55b2}";
  const std::string ble = "\\\\?\\hid#{00001812}_dev_vid&02256c_pid&0064_rev&0001_col01#8&1a2b&0&0000#{4d1e}";
  EXPECT_TRUE(pi::MatchDataPath(pi::kVendorId, data));
  EXPECT_TRUE(pi::MatchDataPath(pi::kVendorId, "\\\\?\\HID#VID_256C&PID_1&MI_00"));
  EXPECT_TRUE(pi::MatchDataPath(pi::kVendorId, ble));
  EXPECT_FALSE(pi::MatchDataPath(pi::kVendorId, "\\\\?\\hid#vid_256c&pid_006d&mi_01"));
  EXPECT_FALSE(pi::MatchDataPath(pi::kVendorId, "\\\\?\\hid#vid_1234&pid_006d&mi_00"));
  EXPECT_TRUE(pi::MatchFeatureColPath(pi::kVendorId, feature));
  EXPECT_FALSE(pi::MatchFeatureColPath(pi::kVendorId, data));
  EXPECT_TRUE(pi::MatchBleServicePath("\\\\?\\BTHLEDEVICE#{0000ffe0}_DEV_VID&02256C_PID&0064"));
  EXPECT_FALSE(pi::MatchBleServicePath("\\\\?\\bthledevice#{0000ffe0}_dev_vid&021234"));

  // `otherDevice` differs from `feature` only in the instance part, 99999999 against 1a2b3c4d, and
  // comes earlier in the list. The match must therefore rest on the instance shared with the data
  // path and not take the first col02 it meets.
  EXPECT_EQ(pi::ParseHIDPath(data, {data, otherDevice, feature}), feature);
  EXPECT_EQ(pi::ParseHIDPath(data, {data, otherDevice}), "");
  EXPECT_EQ(pi::ParseHIDPath("a&b", {"vid_256c&mi_00&col02"}), "");  // fewer than six parts
}

// Looked up by the upper-case model code. The expected hbtnNum, bBluetooth, MKeyCfg and
// sProductName come from here, while the maxima and the connection state come from the record
// passed in.
constexpr const char* kCfg = R"({"NORVI_DEV02": {"hkeyNum": 8, "skeyNum": 2, "PenKeyCount": 2, "bluetooth": true,
  "penModel": "P01", "ProductName": "Pad", "mkeyNum": 1, "MKeyConfig": {"MKey0": {"FuncGroupCount": 2, "MKeyType": 4}}}})";

TEST(DevicesIdentity, TabletInfoJsonKeepsEachDevicesOwnLimits) {
  penhost::settings::ZTabletDesc desc;
  ASSERT_TRUE(desc.LoadTabletCfgText(kCfg));
  pi::ZTabletInfoJson cache(desc);

  pi::ZTabletInfo hid;
  pi::ParseRDString("norvi_dev02_230815", hid);
  pi::UpperCaseCodes(hid);
  // Kept in lower case to differ from strRDCode, so the test can tell which of the two each JSON
  // field is built from.
  hid.strRDCodeOrg = "dev02";
  hid.MaxX = 1000;
  hid.MaxPressure = 8191;
  const Json::Value first = cache.TabletInfoToJson(hid);
  EXPECT_EQ(first["sDevType"].asString(), "NORVI_DEV02");
  EXPECT_EQ(first["UUID"].asString(), "NORVI_DEV02");
  EXPECT_EQ(first["sRDCodeOrg"].asString(), "NORVI_dev02");
  EXPECT_EQ(first["sDevVer"].asString(), "230815");
  EXPECT_EQ(first["hbtnNum"].asInt(), 8);
  EXPECT_TRUE(first["bBluetooth"].asBool());
  EXPECT_EQ(first["MKeyCfg"][0]["MKeyType"].asInt(), 4);
  EXPECT_EQ(first["maxP"].asInt(), 8191);
  // Not the same as bBluetooth: that one says the model can do Bluetooth, this one whether the
  // present connection uses it.
  EXPECT_EQ(first["BluetoothConnected"].asInt(), 0);

  // Same model code as the first record, so whatever is cached for the model is shared. The live
  // values must still be this record's: 2000 and not 1000, and a pressure of 0 and not the earlier
  // 8191.
  pi::ZTabletInfo ble = hid;
  ble.MaxX = 2000;
  ble.MaxPressure = 0;
  ble.BluetoothConnected = true;
  const Json::Value second = cache.TabletInfoToJson(ble);
  EXPECT_EQ(second["maxX"].asInt(), 2000);
  EXPECT_EQ(second["maxP"].asInt(), 0);
  EXPECT_EQ(second["BluetoothConnected"].asInt(), 1);
  EXPECT_EQ(second["sProductName"].asString(), "Pad");
}

}  // namespace
