#pragma once
// ZKeyFuncExec: runs a key-function record for a tablet — every action bit in
// its fixed order, with the kinds click, press and release — and the
// settings application's "execute once" command.

#include <cstdint>
#include <string>

#include "penhost/settings/key_func.h"

namespace penhost::keys {

class IKeyTablet;
class ZKeyActions;
class ZPenToolMap;
struct ZKeyFuncContext;

class ZKeyFuncExec {
 public:
  ZKeyFuncExec(ZKeyFuncContext& ctx, ZKeyActions& actions, ZPenToolMap& tools);

  // Stores `func` in the tablet's held slot (pen or express key), then runs
  // it. A release runs only the actions that last while the button is held
  // (combination, mouse button, tool, pan, pressure hold).
  void DoKeyFunc(IKeyTablet& tablet, const settings::ZKeyFunc& func, int kind, bool isPenKey);
  // Command 32: runs `func` once as a click, without storing it.
  void DoEKeyCfgFunc(IKeyTablet& tablet, const settings::ZKeyFunc& func);

  void DoToolFunc(IKeyTablet& tablet, int toolFun, int kind);
  void DoShowFunc(IKeyTablet& tablet, int showFunc);
  void DoMKeyShowFunc(IKeyTablet& tablet, int mekIndex);
  void DoPanKeyFunc(IKeyTablet& tablet, int scrollV, int kind);
  void DoPressureHold(IKeyTablet& tablet, int kind);

 private:
  void SendNeutralPenReport(IKeyTablet& tablet);

  ZKeyFuncContext& m_Ctx;
  ZKeyActions& m_Actions;
  ZPenToolMap& m_Tools;
};

}  // namespace penhost::keys
