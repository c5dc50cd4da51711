#pragma once
// ZKeyEvents: where the tablet turns a decoded key event (express key, pen
// button, soft key, touch key, key of a layout report) into the user's
// key-function record for the application in front, runs it and counts it.

#include <cstdint>
#include <optional>
#include <vector>

#include "penhost/settings/key_func.h"

namespace penhost::keys {

class IKeyTablet;
class ZKeyFuncExec;
struct ZKeyFuncContext;

// The record of express keys pressed together, one entry per key (empty
// for a key without a record). One key gives its record (an empty one
// without). Of several, combinations and mouse functions add up, any other
// function replaces what came before, and keys without a record are skipped.
settings::ZKeyFunc MergeHKeyFuncs(const std::vector<std::optional<settings::ZKeyFunc>>& funcs);

class ZKeyEvents {
 public:
  ZKeyEvents(ZKeyFuncContext& ctx, ZKeyFuncExec& exec);

  // A pen barrel button went down.
  void DoPenKeyDown(IKeyTablet& tablet, int penId, int button);
  bool HasPenKeyFunc(IKeyTablet& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out);
  // An express key went down (single-key reports).
  void OnHKeyDown(IKeyTablet& tablet, int keyIndex);
  // Express keys pressed together, press or release.
  void DoHKeyFunc(IKeyTablet& tablet, const std::vector<int>& keyIndices, int kind);
  // A key event of report 0xE4: the set bits of `mask` are the key codes.
  void OnLayoutKeyReport(IKeyTablet& tablet, int kind, uint64_t mask);
  // Report 0xE2: the lowest set bit of `mask` is the touch key.
  void OnTouchKeyReport(IKeyTablet& tablet, uint32_t mask);
  // A soft key touched; nothing for a negative index.
  void DoSoftKeyFunc(IKeyTablet& tablet, int index);

 private:
  void CountUse(const std::string& model, const std::string& appPath, int kind, int keyIndex);
  // Key notice 271 when the tablet's key notices are on and the record is no notice itself.
  void PostKeyNotice(IKeyTablet& tablet, const std::string& model, const settings::ZKeyFunc& func,
                     int keyIndex);

  ZKeyFuncContext& m_Ctx;
  ZKeyFuncExec& m_Exec;
};

}  // namespace penhost::keys
