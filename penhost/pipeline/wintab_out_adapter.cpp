#include "penhost/pipeline/wintab_out_adapter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "penhost/wintab/packet_build.h"
#include "penhost/wintab/wintab_interface.h"
#include "protocol/wintab_wire.h"

namespace penhost::pipeline {

bool ZWintabOutAdapter::GetProcessPath(uint32_t pid, std::string& path) {
  wintab::WinTab32Interface* server = m_Server.load();
  return server && server->GetProcessPath(pid, path);
}

bool ZWintabOutAdapter::GetTopContext(uint32_t pid, TopContext& out) {
  wintab::WinTab32Interface* server = m_Server.load();
  wintab::LOGCONTEXTW_wire ctx{};
  int appClass = 0;
  if (!server || !server->GetTopContext(pid, ctx, appClass)) return false;
  out.lcOptions = ctx.lcOptions;
  out.lcSysOrgX = ctx.lcSysOrgX;
  out.lcSysOrgY = ctx.lcSysOrgY;
  out.appClass = appClass;
  return true;
}

bool ZWintabOutAdapter::PushPacket(uint32_t pid, const output::ZWintabOutSample& sample, uint32_t& lcOptions) {
  // The check and the push stay under one hold of the server lock, so the
  // context cannot close in between.
  wintab::WinTab32Interface* server = m_Server.load();
  if (!server) return false;
  wintab::WinTab32Interface::NoticeBatch batch(*server);  // its notices go out after the lock
  std::lock_guard guard(server->Lock());
  wintab::LOGCONTEXTW_wire ctx{};
  int appClass = 0;
  if (!server->GetTopContext(pid, ctx, appClass)) return false;
  lcOptions = ctx.lcOptions;
  wintab::WintabSample w;
  static_assert(std::is_trivially_copyable_v<platform::MouseInput>);
  std::memcpy(w.input.data(), &sample.input, std::min(w.input.size(), sizeof(sample.input)));
  w.pressure = sample.pressure;
  w.x = sample.x;
  w.y = sample.y;
  w.tiltX = sample.tiltX;
  w.tiltY = sample.tiltY;
  w.inExtX = sample.inExtX;
  w.inExtY = sample.inExtY;
  w.time = sample.time;
  w.cursor = sample.cursor;
  server->PushPacket(pid, w);
  return true;
}

void ZWintabOutAdapter::PostCtxOverlap(uint32_t pid, bool onTop) {
  if (wintab::WinTab32Interface* server = m_Server.load()) server->PostCtxOverlap(pid, onTop);
}

void ZWintabOutAdapter::ResetSysExtents() {
  if (wintab::WinTab32Interface* server = m_Server.load()) server->ResetSysExtents();
}

}  // namespace penhost::pipeline
