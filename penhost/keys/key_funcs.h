#pragma once
// ZKeyFuncs: the driver's key and dial functions as one object, made once by
// the composition root: the process-wide mouse-button hold bits and pen-tool
// map (read by the pen pipeline and the outputs), the actions, the record
// execution, the tablet's entry points and the dial functions.

#include "penhost/keys/app_dial_funcs.h"
#include "penhost/keys/dial_funcs.h"
#include "penhost/keys/key_actions.h"
#include "penhost/keys/key_events.h"
#include "penhost/keys/key_func_context.h"
#include "penhost/keys/key_func_exec.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/keys/pen_tool_map.h"

namespace penhost::keys {

class ZKeyFuncs {
 public:
  explicit ZKeyFuncs(ZKeyFuncContext ctx);
  ZKeyFuncs(const ZKeyFuncs&) = delete;
  ZKeyFuncs& operator=(const ZKeyFuncs&) = delete;

  ZMouseHoldBits& HoldBits() { return m_HoldBits; }
  ZPenToolMap& PenTools() { return m_Tools; }
  ZKeyActions& Actions() { return m_Actions; }
  ZKeyFuncExec& Exec() { return m_Exec; }
  ZKeyEvents& Events() { return m_Events; }
  ZDialFuncs& Dials() { return m_Dials; }
  ZAppDialFuncs& AppDials() { return m_AppDials; }

 private:
  ZKeyFuncContext m_Ctx;
  ZMouseHoldBits m_HoldBits;
  ZPenToolMap m_Tools;
  ZKeyActions m_Actions;
  ZKeyFuncExec m_Exec;
  ZKeyEvents m_Events;
  ZAppDialFuncs m_AppDials;
  ZDialFuncs m_Dials;
};

}  // namespace penhost::keys
