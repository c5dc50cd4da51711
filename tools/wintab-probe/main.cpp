// wintab-probe: a drawing application's side of Penhost's Wintab interface,
// driven by command lines on stdin, answering with one JSON line each.
//
//   info A|W <category> <index>        open <hCtx> <enable> [options] [msgBase]
//   close|get|qsize|queueex <hCtx>     enable|overlap <hCtx> <0|1>
//   set <hCtx> <member> <value>        qsizeset <hCtx> <n>
//   packet <hCtx> <serial>             packets get|peek <hCtx> <max>
//   data get|peek <hCtx> <begin> <end> <max>
//   raw <hex bytes>                    pid <n> (0: the own pid)
//   notices <ms> [count]               fetch <n> <ms>   release   quit
// "fetch" answers n WT_PACKET notices with WTPacket for their serials and
// prints each packet with the monotonic time (ns) it arrived, at the end.

#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/json_helpers.h"
#include "foundation/program_args.h"
#include "penhost/wintab/trace_json.h"
#include "protocol/wintab_wire.h"
#include "tools/wintab-probe/wintab_client.h"

namespace {

using namespace protocol::wintab;
using penhost::wintab::PacketToJson;
using penhost::wintab::LogContextToJson;
using wintab_client::ZWintabClient;

constexpr uint32_t kAllPacketFields = 0x3FFF;

struct Probe {
  ZWintabClient client;
  uint32_t pid = 0;  // the PID field written into records; 0: the own pid
  std::string failure;  // why the last Send has no reply

  ReqHeader Header(uint32_t code) const { return {code, pid ? pid : client.Pid()}; }

  // A reply whose section was asked for always carries the whole section.
  template <typename R>
  std::optional<wintab_client::Reply> Send(const R& rec, bool readReply = true) {
    std::vector<uint8_t> bytes(sizeof(R));
    StoreRecord(bytes.data(), rec);
    auto reply = client.Request(bytes, readReply);
    failure = reply ? "" : "no answer";
    if (reply && readReply && reply->section.size() < kReplySectionSize) {
      failure = "answered " + std::to_string(reply->result) + " but the reply section cannot be opened";
      return std::nullopt;
    }
    return reply;
  }
};

void Print(const Json::Value& v) { std::cout << foundation::json::ToCompact(v) << std::endl; }

std::string Hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of hex digits; stops at the first pair that is not one.
std::vector<uint8_t> Unhex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return out;
}

Json::Value Packets(const std::vector<uint8_t>& s, size_t offset, uint32_t count) {
  Json::Value arr(Json::arrayValue);
  for (uint32_t i = 0; i < count && offset + (i + 1) * sizeof(WintabPacket) <= s.size(); ++i) {
    arr.append(PacketToJson(LoadRecord<WintabPacket>(s.data() + offset + i * sizeof(WintabPacket)), kAllPacketFields));
  }
  return arr;
}

bool SetMember(LOGCONTEXTW_wire& c, const std::string& name, int64_t v) {
  const auto u = static_cast<uint32_t>(v);
  const auto i = static_cast<int32_t>(v);
  if (name == "uOptions") c.lcOptions = u;
  else if (name == "uStatus") c.lcStatus = u;
  else if (name == "uMsgBase") c.lcMsgBase = u;
  else if (name == "uPktData") c.lcPktData = u;
  else if (name == "nOutOrgX") c.lcOutOrgX = i;
  else if (name == "nOutOrgY") c.lcOutOrgY = i;
  else if (name == "nOutExtX") c.lcOutExtX = i;
  else if (name == "nOutExtY") c.lcOutExtY = i;
  else return false;
  return true;
}

Json::Value Run(Probe& p, const std::string& cmd, std::istringstream& in) {
  Json::Value out(Json::objectValue);
  out["cmd"] = cmd;
  int64_t a = 0, b = 0, c = 0, d = 0;
  std::string word;
  std::optional<wintab_client::Reply> r;
  if (cmd == "info") {
    in >> word >> a >> b;
    r = p.Send(InfoRecord{p.Header(word == "A" ? REQ_WTInfoA : REQ_WTInfoW), static_cast<uint32_t>(a),
                          static_cast<uint32_t>(b), 0, 0});
    if (r) {
      const auto rec = LoadRecord<InfoRecord>(r->section.data());
      out["bRespond"] = rec.bRespond;
      out["nDataSize"] = rec.nDataSize;
      out["data"] = Hex(r->section.data() + kInfoDataOffset, std::min(rec.nDataSize, kInfoDataMax));
    }
  } else if (cmd == "open") {
    int64_t options = CXO_MESSAGES | CXO_SYSTEM | CXO_PEN, msgBase = kDefaultMsgBase;
    in >> a >> b;
    in >> options >> msgBase;
    OpenRecord rec{};
    rec.hdr = p.Header(REQ_WTOpenW);
    auto def = p.Send(InfoRecord{p.Header(REQ_WTInfoW), 3, 0, 0, 0});
    if (def) rec.LogCtx = LoadRecord<LOGCONTEXTW_wire>(def->section.data() + kInfoDataOffset);
    rec.LogCtx.lcOptions = static_cast<uint32_t>(options);
    rec.LogCtx.lcMsgBase = static_cast<uint32_t>(msgBase);
    rec.hWnd = p.client.WindowField();
    rec.bEnable = static_cast<uint32_t>(b);
    rec.hCtx = static_cast<int32_t>(a);
    r = p.Send(rec, false);
  } else if (cmd == "close") {
    in >> a;
    if ((r = p.Send(CloseRecord{p.Header(REQ_WTClose), static_cast<int32_t>(a), 0}))) {
      out["bRet"] = LoadRecord<CloseRecord>(r->section.data()).bRet;
    }
  } else if (cmd == "enable" || cmd == "overlap") {
    in >> a >> b;
    const uint32_t code = cmd == "enable" ? REQ_WTEnable : REQ_WTOverlap;
    if ((r = p.Send(EnableRecord{p.Header(code), static_cast<int32_t>(a), static_cast<uint32_t>(b), 0}))) {
      out["bRet"] = LoadRecord<EnableRecord>(r->section.data()).bRet;
    }
  } else if (cmd == "get" || cmd == "set") {
    in >> a >> word >> b;
    GetSetRecord rec{};
    rec.hdr = p.Header(REQ_WTGetW);
    rec.hCtx = static_cast<int32_t>(a);
    r = p.Send(rec);
    if (r && cmd == "set") {
      rec = LoadRecord<GetSetRecord>(r->section.data());
      rec.hdr = p.Header(REQ_WTSetW);
      if (!SetMember(rec.LogCtx, word, b)) out["error"] = "unknown member " + word;
      r = p.Send(rec);
    }
    if (r) {
      const auto got = LoadRecord<GetSetRecord>(r->section.data());
      out["bRet"] = got.bRet;
      out["nDataSize"] = got.nDataSize;
      if (cmd == "get" && got.bRet) out["LogCtx"] = LogContextToJson(got.LogCtx);
    }
  } else if (cmd == "qsize") {
    in >> a;
    if ((r = p.Send(QueueSizeGetRecord{p.Header(REQ_WTQueueSizeGet), static_cast<int32_t>(a), 0}))) {
      out["dwRet"] = LoadRecord<QueueSizeGetRecord>(r->section.data()).dwRet;
    }
  } else if (cmd == "qsizeset") {
    in >> a >> b;
    if ((r = p.Send(QueueSizeSetRecord{p.Header(REQ_WTQueueSizeSet), static_cast<int32_t>(a),
                                       static_cast<uint32_t>(b), 0}))) {
      out["bRet"] = LoadRecord<QueueSizeSetRecord>(r->section.data()).bRet;
    }
  } else if (cmd == "queueex") {
    in >> a;
    if ((r = p.Send(QueuePacketsExRecord{p.Header(REQ_WTQueuePacketsEx), static_cast<int32_t>(a), 0, 0, 0}))) {
      const auto rec = LoadRecord<QueuePacketsExRecord>(r->section.data());
      out["bRet"] = rec.bRet;
      out["nOldNumber"] = rec.nOldNumber;
      out["nNewNumber"] = rec.nNewNumber;
    }
  } else if (cmd == "packet") {
    in >> a >> b;
    if ((r = p.Send(PacketRecord{p.Header(REQ_WTPacket), static_cast<int32_t>(a), static_cast<uint32_t>(b), 0, 0, 0, {}}))) {
      const auto rec = LoadRecord<PacketRecord>(r->section.data());
      out["nDataSize"] = rec.nDataSize;
      if (rec.nDataSize) out["packet"] = PacketToJson(rec.vData, kAllPacketFields);
    }
  } else if (cmd == "packets") {
    in >> word >> a >> b;
    const uint32_t code = word == "peek" ? REQ_WTPacketsPeek : REQ_WTPacketsGet;
    if ((r = p.Send(PacketsRecord{p.Header(code), static_cast<int32_t>(a), static_cast<uint32_t>(b), 0, 0, 0, 0}))) {
      const auto rec = LoadRecord<PacketsRecord>(r->section.data());
      out["cPkts"] = rec.cPkts;
      out["packets"] = Packets(r->section, kPacketsDataOffset, rec.cPkts);
    }
  } else if (cmd == "data") {
    in >> word >> a >> b >> c >> d;
    const uint32_t code = word == "peek" ? REQ_WTDataPeek : REQ_WTDataGet;
    if ((r = p.Send(DataRecord{p.Header(code), static_cast<int32_t>(a), static_cast<uint32_t>(b),
                               static_cast<uint32_t>(c), static_cast<uint32_t>(d), 0, 0, 0, 0}))) {
      const auto rec = LoadRecord<DataRecord>(r->section.data());
      out["cPkts"] = rec.cPkts;
      out["packets"] = Packets(r->section, kDataDataOffset, rec.cPkts);
    }
  } else if (cmd == "raw") {
    in >> word;
    r = p.client.Request(Unhex(word), false);
    p.failure = "no answer";
  } else if (cmd == "release") {
    r = p.Send(p.Header(REQ_ReleaseWT), false);
  } else if (cmd == "pid") {
    in >> a;
    p.pid = static_cast<uint32_t>(a);
    return out;
  } else if (cmd == "notices") {
    in >> a;
    if (!(in >> b)) b = 1 << 30;
    Json::Value arr(Json::arrayValue);
    for (const auto& n : p.client.TakeNotices(static_cast<uint32_t>(a), static_cast<size_t>(b))) {
      Json::Value item(Json::objectValue);
      item["msg"] = n.msg;
      item["wParam"] = static_cast<Json::UInt64>(n.wParam);
      item["lParam"] = static_cast<Json::Int64>(n.lParam);
      arr.append(item);
    }
    out["notices"] = arr;
    return out;
  } else {
    out["error"] = "unknown command";
    return out;
  }
  if (r) out["result"] = static_cast<Json::Int64>(r->result);
  else out["error"] = p.failure.empty() ? "no answer" : p.failure;
  return out;
}

// Answers WT_PACKET notices (lcMsgBase 0x7FF0) with WTPacket, one line per
// packet, printed once the fetch ends so that printing never delays a notice.
void Fetch(Probe& p, int64_t count, int64_t waitMs, int32_t hCtx) {
  struct Fetched {
    uint64_t serial;
    int64_t ns;
    std::optional<uint32_t> pkTime;
  };
  std::vector<Fetched> fetched;
  fetched.reserve(static_cast<size_t>(std::clamp<int64_t>(count, 0, 1 << 20)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (static_cast<int64_t>(fetched.size()) < count && std::chrono::steady_clock::now() < deadline) {
    for (const auto& n : p.client.TakeNotices(static_cast<uint32_t>(waitMs), 1)) {
      if (n.msg != kDefaultMsgBase + WT_PACKET) continue;
      auto r = p.Send(PacketRecord{p.Header(REQ_WTPacket), hCtx, static_cast<uint32_t>(n.wParam), 0, 0, 0, {}});
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      fetched.push_back({n.wParam, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                         r ? std::optional(LoadRecord<PacketRecord>(r->section.data()).vData.pkTime) : std::nullopt});
    }
  }
  for (const Fetched& f : fetched) {
    Json::Value line(Json::objectValue);
    line["serial"] = static_cast<Json::UInt64>(f.serial);
    line["ns"] = static_cast<Json::Int64>(f.ns);
    if (f.pkTime) line["pkTime"] = *f.pkTime;
    std::cout << foundation::json::ToCompact(line) << '\n';
  }
  std::cout.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv,
          {"wintab-probe", "", "A Wintab client: one command line on standard input, one JSON line back."}))
    return *answered;
  Probe probe;
  std::string error;
  if (!probe.client.Connect(error)) {
    Json::Value v(Json::objectValue);
    v["error"] = error;
    Print(v);
    return 1;
  }
  Json::Value ready(Json::objectValue);
  ready["ready"] = probe.client.Pid();
  Print(ready);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd)) continue;
    if (cmd == "quit") break;
    if (cmd == "fetch") {
      int64_t n = 0, ms = 0, h = 1;
      in >> n >> ms >> h;
      Fetch(probe, n, ms, static_cast<int32_t>(h));
      continue;
    }
    Print(Run(probe, cmd, in));
  }
  return 0;
}
