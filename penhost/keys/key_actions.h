#pragma once
// ZKeyActions: the input-side actions of key functions: key combinations,
// text paste, mouse buttons and wheel, media keys, opening programs and
// addresses, plug-in starts. Keys go through the keyboard injector; mouse and
// media inputs are sent as one batch per call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penhost::keys {

struct ZKeyFuncContext;
class ZMouseHoldBits;

class ZKeyActions {
 public:
  ZKeyActions(ZKeyFuncContext& ctx, ZMouseHoldBits& holdBits);

  // Modifier codes in `keys` are dropped (the mask carries the modifiers);
  // Win+L locks the session and Ctrl+Alt+Delete opens the task manager.
  void DoCombKeys(uint16_t mask, const std::vector<uint8_t>& keys, int kind);
  void PressKeyCombo(uint8_t key, uint16_t mask, int kind);
  // Puts `text` on the clipboard and types Ctrl+V (click and press only).
  void DoPasteText(const std::string& text, int kind);
  void DoMouseKeyFunc(int button, uint16_t modifiers, int kind);
  void DoMediaKey(int code);
  void DoOpenAppPath(const std::string& path);
  void DoPluginCmd(const std::string& pluginPath, const std::string& command);
  // Presses and releases `key` with `mask` through the injector.
  void TypeKey(uint16_t mask, uint8_t key);

 private:
  void Log(std::string_view line) const;
  // True when the combination is one the session handles itself (and it was handled).
  bool DoSessionKeys(uint16_t mask, const std::vector<uint8_t>& keys);

  ZKeyFuncContext& m_Ctx;
  ZMouseHoldBits& m_HoldBits;
};

}  // namespace penhost::keys
