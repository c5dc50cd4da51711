/*
 * Turns a tablet's description into JSON and back, and holds the path and number helpers for the
 * socket connection. DescToJson and DescFromJson must use the same key names, because a number,
 * flag or list of the wrong type is read as 0, false or empty instead of failing. Numbers in
 * frames are written and read low byte first, whatever the machine's own byte order.
 */
#include "platform/device/sim/sim_wire.h"

#include <json/value.h>

#include "platform/core/json_util.h"

namespace platform::simdev {
namespace {

// The description is written by another process: every member is checked
// for its type before it is read (jsoncpp throws on a mismatch).
using json::Member;

int64_t Int(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  return v.isInt64() ? v.asInt64() : 0;
}

bool Bool(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  return v.isBool() && v.asBool();
}

const Json::Value& Array(const Json::Value& obj, const char* key) {
  // Static because a reference is returned: callers loop over it after this function has ended.
  static const Json::Value kEmpty(Json::arrayValue);
  const Json::Value& v = Member(obj, key);
  return v.isArray() ? v : kEmpty;
}

// Numbers out of range keep their low bits rather than being refused: 65537 is read as 1 and -1 as
// 65535.
uint16_t U16(const Json::Value& obj, const char* key) { return static_cast<uint16_t>(Int(obj, key) & 0xFFFF); }
uint8_t U8(const Json::Value& obj, const char* key) { return static_cast<uint8_t>(Int(obj, key) & 0xFF); }

}  // namespace

std::string DescToJson(const SimTabletDesc& d) {
  Json::Value root(Json::objectValue);
  root["id"] = d.id;
  root["plug"] = Json::UInt64(d.plugId);
  root["vendorId"] = d.vendorId;
  root["productId"] = d.productId;
  Json::Value hid(Json::arrayValue);
  for (const SimHidCollection& c : d.hid) {
    Json::Value v(Json::objectValue);
    v["path"] = c.path;
    v["interfaceNumber"] = c.interfaceNumber;
    v["collection"] = c.collection;
    v["usagePage"] = c.usagePage;
    v["usage"] = c.usage;
    v["bluetoothLe"] = c.bluetoothLe;
    v["parentDeviceId"] = c.parentDeviceId;
    hid.append(v);
  }
  root["hid"] = hid;
  Json::Value usb(Json::arrayValue);
  for (const SimUsbInterface& u : d.usb) {
    Json::Value v(Json::objectValue);
    v["path"] = u.path;
    v["pipeType"] = static_cast<int>(u.pipe.pipeType);
    v["pipeId"] = u.pipe.pipeId;
    v["maximumPacketSize"] = u.pipe.maximumPacketSize;
    v["interval"] = u.pipe.interval;
    usb.append(v);
  }
  root["usb"] = usb;
  Json::Value gatt(Json::arrayValue);
  for (const SimGattService& g : d.gatt) {
    Json::Value v(Json::objectValue);
    v["path"] = g.path;
    v["service"] = g.service;
    Json::Value chars(Json::arrayValue);
    for (const GattCharacteristic& c : g.characteristics) {
      Json::Value cv(Json::objectValue);
      cv["uuid"] = c.shortUuid;
      cv["handle"] = c.attributeHandle;
      cv["notify"] = c.notifiable;
      cv["write"] = c.writable;
      cv["writeWithoutResponse"] = c.writableWithoutResponse;
      chars.append(cv);
    }
    v["characteristics"] = chars;
    gatt.append(v);
  }
  root["gatt"] = gatt;
  return json::ToCompact(root);
}

// Fills a local description and moves it to out at the end, so out is unchanged on failure. Text
// that is not a JSON object fails, as does an empty id.
bool DescFromJson(const std::string& text, SimTabletDesc& out) {
  Json::Value root;
  if (!json::Parse(text, root) || !root.isObject()) return false;
  SimTabletDesc d;
  d.id = json::GetString(root, "id");
  if (d.id.empty()) return false;
  // Int is not used here: plug ids fill all 64 bits, and one above the largest int64 would come
  // back as 0. Without a usable value plugId keeps its default.
  if (const Json::Value& plug = json::Member(root, "plug"); plug.isUInt64()) d.plugId = plug.asUInt64();
  d.vendorId = U16(root, "vendorId");
  d.productId = U16(root, "productId");
  for (const Json::Value& v : Array(root, "hid")) {
    SimHidCollection c;
    c.path = json::GetString(v, "path");
    c.interfaceNumber = static_cast<int>(Int(v, "interfaceNumber"));
    c.collection = static_cast<int>(Int(v, "collection"));
    c.usagePage = U16(v, "usagePage");
    c.usage = U16(v, "usage");
    c.bluetoothLe = Bool(v, "bluetoothLe");
    c.parentDeviceId = json::GetString(v, "parentDeviceId");
    // An entry with an empty path is left out, since a client names its interface by path in the
    // hello. The rest of the description still counts.
    if (!c.path.empty()) d.hid.push_back(c);
  }
  for (const Json::Value& v : Array(root, "usb")) {
    SimUsbInterface u;
    u.path = json::GetString(v, "path");
    // The mask keeps the cast within 0 to 3: a stored 6 becomes 2.
    u.pipe.pipeType = static_cast<UsbPipeType>(U8(v, "pipeType") & 3);
    u.pipe.pipeId = U8(v, "pipeId");
    u.pipe.maximumPacketSize = U16(v, "maximumPacketSize");
    u.pipe.interval = U8(v, "interval");
    if (!u.path.empty()) d.usb.push_back(u);
  }
  for (const Json::Value& v : Array(root, "gatt")) {
    SimGattService g;
    g.path = json::GetString(v, "path");
    g.service = U16(v, "service");
    for (const Json::Value& cv : Array(v, "characteristics")) {
      GattCharacteristic c;
      c.shortUuid = U16(cv, "uuid");
      c.attributeHandle = U16(cv, "handle");
      c.notifiable = Bool(cv, "notify");
      c.writable = Bool(cv, "write");
      c.writableWithoutResponse = Bool(cv, "writeWithoutResponse");
      g.characteristics.push_back(c);
    }
    if (!g.path.empty()) d.gatt.push_back(g);
  }
  out = std::move(d);
  return true;
}

std::filesystem::path TabletsDir(const std::filesystem::path& simDir) { return simDir / kTabletsFolder; }

// The id names both the socket and the description, so two tablets with the same id in one folder
// would replace each other's files.
std::filesystem::path SocketPathOf(const std::filesystem::path& simDir, const std::string& id) {
  return TabletsDir(simDir) / (id + ".sock");
}

std::filesystem::path DescPathOf(const std::filesystem::path& simDir, const std::string& id) {
  return TabletsDir(simDir) / (id + ".json");
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // Shifts of 0, 8, 16 and 24 put the lowest byte first: 0x00010203 goes out as 03 02 01 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads 4 bytes with no length check, so the caller makes sure of them, as SimSocket::Request
// does. The casts come before the shifts because a byte would otherwise widen to a signed int,
// where 0x80 shifted by 24 reaches the sign bit.
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace platform::simdev
