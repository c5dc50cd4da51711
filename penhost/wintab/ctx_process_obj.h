#pragma once
// CTXProcessObj: the Wintab contexts of one application process and which of
// them is on top. Used under the Wintab server lock only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "penhost/wintab/ctx_obj.h"

namespace penhost::wintab {

class CTXProcessObj {
 public:
  CTXProcessObj(uint32_t pid, std::string exePath) : m_Pid(pid), m_ExePath(std::move(exePath)) {}

  CTXObj* Find(int32_t hCtx) const;
  CTXObj* Top() const { return Find(m_TopCtx); }
  // Destroys the context (timer stopped, queue freed); the top handle stays.
  bool CloseContext(int32_t hCtx);
  // Hands one sample to the top context; nothing without one.
  void PushPacket(const WintabSample& s, WintabSample& last, CtxEnv& env);

  std::map<int32_t, std::unique_ptr<CTXObj>> m_Contexts;
  int32_t m_TopCtx = 0;  // 0: none
  const uint32_t m_Pid;
  std::string m_ExePath;
};

}  // namespace penhost::wintab
