/*
 * Looks contexts up by handle and passes samples to the top one; when the top handle names no open
 * context, the sample is dropped.
 */
#include "penhost/wintab/ctx_process_obj.h"

namespace penhost::wintab {

CTXObj* CTXProcessObj::Find(int32_t hCtx) const {
  auto it = m_Contexts.find(hCtx);
  return it == m_Contexts.end() ? nullptr : it->second.get();
}

bool CTXProcessObj::CloseContext(int32_t hCtx) { return m_Contexts.erase(hCtx) > 0; }

void CTXProcessObj::PushPacket(const WintabSample& s, WintabSample& last, CtxEnv& env) {
  if (CTXObj* top = Top()) top->OnPacket(s, last, env);
}

}  // namespace penhost::wintab
