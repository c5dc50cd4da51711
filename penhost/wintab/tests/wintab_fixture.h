#pragma once
// The Wintab server in-process: fake peers (executables, captions, virtual
// screen, recorded notices, sleeps that move a manual clock) and helpers that
// send records and read the reply section as a client would.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/share_mem.h"
#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"
#include "protocol/wintab_wire.h"
#include "platform/core/clock.h"
#include "platform/window/message_loop.h"
#include "tests/support/temp_dir.h"

namespace penhost::wintab::testing {

struct Notice {
  platform::WindowHandle hwnd;
  uint32_t msg;
  uint64_t wParam;
  int64_t lParam;
  bool sent;
  bool operator==(const Notice&) const = default;
};

class FakePeers final : public IWintabPeers {
 public:
  explicit FakePeers(std::shared_ptr<platform::ManualClock> clock) : m_Clock(std::move(clock)) {}
  std::string ProcessImagePath(uint32_t pid) override { return paths.count(pid) ? paths[pid] : std::string(); }
  bool IsProcessAlive(uint32_t pid) override { return !dead.count(pid); }
  std::string WindowText(platform::WindowHandle hwnd) override {
    return captions.count(hwnd) ? captions[hwnd] : std::string();
  }
  VirtualScreen GetVirtualScreen() override { return screen; }
  void SleepMs(uint32_t ms) override { m_Clock->Advance(std::chrono::milliseconds(ms)); }
  void PostNotice(platform::WindowHandle h, uint32_t m, uint64_t w, int64_t l) override {
    notices.push_back({h, m, w, l, false});
  }
  void SendNotice(platform::WindowHandle h, uint32_t m, uint64_t w, int64_t l) override {
    notices.push_back({h, m, w, l, true});
  }
  void PeerSpoke(uint32_t) override {}

  std::map<uint32_t, std::string> paths;
  std::set<uint32_t> dead;
  std::map<platform::WindowHandle, std::string> captions;
  VirtualScreen screen{-1920, 0, 3840, 1080};
  std::vector<Notice> notices;

 private:
  std::shared_ptr<platform::ManualClock> m_Clock;
};

inline constexpr uint32_t kPid = 4242;
inline constexpr uint32_t kWnd = 7;  // low half of the client's window handle

inline platform::WindowHandle WndOf(uint32_t pid, uint32_t low = kWnd) {
  return (static_cast<platform::WindowHandle>(pid) << 32) | low;
}

template <typename R>
std::vector<uint8_t> Bytes(const R& rec) {
  std::vector<uint8_t> b(sizeof(R));
  StoreRecord(b.data(), rec);
  return b;
}

class WintabFixture : public ::testing::Test {
 protected:
  WintabFixture() { platform::InstallClock(m_Clock); }
  ~WintabFixture() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  int64_t Send(const std::vector<uint8_t>& bytes, uint32_t pid = kPid) {
    platform::CopyData data{0, static_cast<uint32_t>(bytes.size()), bytes.data(), pid};
    return m_Server.OnCopyData(data);
  }
  template <typename R>
  int64_t Send(const R& rec, uint32_t pid = kPid) {
    return Send(Bytes(rec), pid);
  }
  // The whole reply section, read through a client's own view.
  std::vector<uint8_t> Section() {
    if (!m_Client.View()) {
      int error = 0;
      EXPECT_TRUE(m_Client.Open(kReplySectionName, error) && m_Client.MapView(kReplySectionSize));
    }
    if (!m_Client.View()) return std::vector<uint8_t>(kReplySectionSize);
    return std::vector<uint8_t>(m_Client.View(), m_Client.View() + kReplySectionSize);
  }
  template <typename R>
  R Reply() {
    return LoadRecord<R>(Section().data());
  }

  LOGCONTEXTW_wire DefaultCtx(uint32_t options = CXO_MESSAGES) {
    LOGCONTEXTW_wire ctx{};
    ctx.lcOptions = options;
    ctx.lcMsgBase = kDefaultMsgBase;
    ctx.lcPktData = 0x15F7;
    ctx.lcOutOrgX = -1920;
    ctx.lcOutExtX = 3840;
    ctx.lcOutExtY = 1080;
    return ctx;
  }
  void Open(int32_t hCtx, bool enable = true, uint32_t pid = kPid, uint32_t options = CXO_MESSAGES) {
    OpenRecord rec{};
    rec.hdr = {REQ_WTOpenW, pid};
    rec.hWnd = kWnd;
    rec.LogCtx = DefaultCtx(options);
    rec.bEnable = enable ? 1 : 0;
    rec.hCtx = hCtx;
    EXPECT_EQ(Send(rec, pid), REQ_WTOpenW);
  }
  WintabSample Sample(int32_t x, uint32_t pressure = 100, uint32_t cursor = 1) {
    WintabSample s;
    s.x = x;
    s.y = 0;
    s.pressure = pressure;
    s.inExtX = 65535;
    s.inExtY = 65535;
    s.cursor = cursor;
    s.time = static_cast<uint32_t>(platform::Clock().TickMs());
    return s;
  }
  std::vector<uint32_t> QueuedSerials(int32_t hCtx, uint32_t pid = kPid) {
    PacketsRecord rec{};
    rec.hdr = {REQ_WTPacketsPeek, pid};
    rec.hCtx = hCtx;
    rec.cMaxPkts = 1000;
    Send(rec, pid);
    const auto s = Section();
    const auto r = LoadRecord<PacketsRecord>(s.data());
    std::vector<uint32_t> serials;
    for (uint32_t i = 0; i < r.cPkts; ++i) {
      serials.push_back(LoadRecord<WintabPacket>(s.data() + kPacketsDataOffset + i * 72).pkSerialNumber);
    }
    return serials;
  }
  void Advance(uint32_t ms) { m_Clock->Advance(std::chrono::milliseconds(ms)); }

  testing_support::ScopedRuntimeDir m_Runtime;
  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
  FakePeers m_Peers{m_Clock};
  WinTab32Interface m_Server{m_Peers};
  foundation::ZShareMem m_Client;
};

}  // namespace penhost::wintab::testing
