#pragma once
// ZWintabOutAdapter: the Wintab server as the output back-ends see it
// (IWintabOut), over WinTab32Interface. Each call takes the server's lock
// inside the server. Attach(nullptr) at teardown makes every call answer "none"
// before the server goes away; until Attach there is no server.

#include <atomic>

#include "penhost/output/pen_output.h"

namespace penhost::wintab {
class WinTab32Interface;
}

namespace penhost::pipeline {

class ZWintabOutAdapter final : public output::IWintabOut {
 public:
  explicit ZWintabOutAdapter(wintab::WinTab32Interface* server = nullptr) : m_Server(server) {}
  // The server once it exists; null at teardown.
  void Attach(wintab::WinTab32Interface* server) { m_Server.store(server); }

  bool GetProcessPath(uint32_t pid, std::string& path) override;
  bool GetTopContext(uint32_t pid, TopContext& out) override;
  bool PushPacket(uint32_t pid, const output::ZWintabOutSample& sample, uint32_t& lcOptions) override;
  void PostCtxOverlap(uint32_t pid, bool onTop) override;
  // Every context takes the desktop's current extents.
  void ResetSysExtents();

 private:
  std::atomic<wintab::WinTab32Interface*> m_Server;
};

}  // namespace penhost::pipeline
