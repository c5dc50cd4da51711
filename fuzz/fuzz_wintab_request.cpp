// Wintab request records as any client may send them: the server must never
// read past the record or write past the reply section, and must stay usable.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"
#include "protocol/wintab_wire.h"

namespace {

using namespace penhost::wintab;
using namespace protocol::wintab;

// No sleeps, no windows: notices are counted only.
class QuietPeers final : public IWintabPeers {
 public:
  std::string ProcessImagePath(uint32_t pid) override { return pid & 1 ? "/opt/sai/sai.exe" : "/usr/bin/paint"; }
  bool IsProcessAlive(uint32_t) override { return true; }
  std::string WindowText(platform::WindowHandle) override { return "canvas"; }
  VirtualScreen GetVirtualScreen() override { return {-1920, 0, 3840, 1080}; }
  void SleepMs(uint32_t) override {}
  void PostNotice(platform::WindowHandle, uint32_t, uint64_t, int64_t) override { ++notices; }
  void SendNotice(platform::WindowHandle, uint32_t, uint64_t, int64_t) override { ++notices; }
  void PeerSpoke(uint32_t) override {}
  uint64_t notices = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string dir = [] {
    char name[] = "/tmp/fuzz_wintab_XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  setenv("PENSUITE_RUNTIME_DIR", dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietPeers peers;
  static WinTab32Interface server(peers);
  // The first byte picks the sender; the rest is the record, exactly sized.
  const uint32_t pid = size > 0 ? 100 + data[0] % 4 : 100;
  std::vector<uint8_t> record(size > 0 ? data + 1 : data, data + size);
  platform::CopyData copy{0, static_cast<uint32_t>(record.size()), record.empty() ? nullptr : record.data(), pid};
  server.OnCopyData(copy);

  // Every so often a sample arrives for the sender's top context.
  if (size > 8 && data[1] == 0x69) {
    WintabSample s;
    s.x = static_cast<int32_t>(size * 977);
    s.inExtX = size % 3 ? 65535 : 0;
    s.inExtY = -65535;
    s.cursor = data[2] % 3;
    s.pressure = data[3];
    s.tiltX = static_cast<int8_t>(data[4]);
    s.tiltY = static_cast<int8_t>(data[5]);
    server.PushPacket(pid, s);
  }
  return 0;
}
