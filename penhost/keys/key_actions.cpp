#include "penhost/keys/key_actions.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "foundation/app_cfg.h"
#include "foundation/log_file.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_func_context.h"
#include "penhost/keys/key_shell.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/keys/open_rules.h"
#include "penhost/output/key_board_obj.h"
#include "platform/core/clock.h"
#include "platform/inject/input_injector.h"

namespace penhost::keys {
namespace {

using output::kModAlt;
using output::kModCtrl;
using output::kModShift;
using output::kModWin;

struct ModifierKey {
  uint16_t bit;
  uint8_t vk;
};
// Pressed in this order, released in the reverse one.
constexpr std::array<ModifierKey, 4> kModifierKeys = {
    ModifierKey{kModCtrl, platform::VK_CONTROL}, ModifierKey{kModShift, platform::VK_SHIFT},
    ModifierKey{kModAlt, platform::VK_MENU}, ModifierKey{kModWin, platform::VK_LWIN}};

bool IsModifierCode(uint8_t vk) {
  return (vk >= platform::VK_SHIFT && vk <= platform::VK_MENU) ||
         (vk >= platform::VK_LSHIFT && vk <= platform::VK_RMENU) || vk == platform::VK_LWIN ||
         vk == platform::VK_RWIN;
}

struct MouseButton {
  uint32_t down;
  uint32_t up;
  uint32_t holdBit;
};
constexpr std::array<MouseButton, 3> kMouseButtons = {
    MouseButton{platform::MOUSEEVENTF_LEFTDOWN, platform::MOUSEEVENTF_LEFTUP, kHoldLeft},
    MouseButton{platform::MOUSEEVENTF_MIDDLEDOWN, platform::MOUSEEVENTF_MIDDLEUP, kHoldMiddle},
    MouseButton{platform::MOUSEEVENTF_RIGHTDOWN, platform::MOUSEEVENTF_RIGHTUP, kHoldRight}};

constexpr std::array<uint8_t, 6> kMediaKeys = {
    platform::VK_VOLUME_MUTE,       platform::VK_VOLUME_UP,         platform::VK_VOLUME_DOWN,
    platform::VK_MEDIA_PREV_TRACK,  platform::VK_MEDIA_PLAY_PAUSE,  platform::VK_MEDIA_NEXT_TRACK};

// Builds one batch of inputs for a single SendInput call.
class InputBatch {
 public:
  explicit InputBatch(platform::IInputInjector& injector) : m_Injector(injector) {}

  void Key(uint8_t vk, uint32_t flags) {
    m_Inputs.push_back(platform::Input::Key(vk, m_Injector.VkToScan(vk), flags, m_Injector.MessageExtraInfo()));
  }
  // Modifier keys of a mouse action carry the extended flag.
  void ModifiersDown(uint16_t mask) {
    for (const ModifierKey& m : kModifierKeys) {
      if (mask & m.bit) Key(m.vk, platform::KEYEVENTF_EXTENDEDKEY);
    }
  }
  void ModifiersUp(uint16_t mask) {
    for (auto it = kModifierKeys.rbegin(); it != kModifierKeys.rend(); ++it) {
      if (mask & it->bit) Key(it->vk, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP);
    }
  }
  // At the cursor: no position, no move flag.
  void Mouse(uint32_t flags, int32_t data = 0) {
    m_Inputs.push_back(platform::Input::Mouse(0, 0, data, flags, m_Injector.MessageExtraInfo()));
  }
  void Send() {
    if (!m_Inputs.empty()) m_Injector.SendInput(m_Inputs);
  }

 private:
  platform::IInputInjector& m_Injector;
  std::vector<platform::Input> m_Inputs;
};

}  // namespace

ZKeyActions::ZKeyActions(ZKeyFuncContext& ctx, ZMouseHoldBits& holdBits) : m_Ctx(ctx), m_HoldBits(holdBits) {}

void ZKeyActions::Log(std::string_view line) const {
  if (m_Ctx.log) {
    m_Ctx.log(line);
  } else {
    foundation::LogFile().WriteLog(line);
  }
}

bool ZKeyActions::DoSessionKeys(uint16_t mask, const std::vector<uint8_t>& keys) {
  if (keys.size() != 1) return false;
  if ((mask & kModWin) && keys[0] == kVkL) {
    m_Ctx.shell.LockSession();
    return true;
  }
  if ((mask & kModCtrl) && (mask & kModAlt) && keys[0] == platform::VK_DELETE) {
    m_Ctx.shell.OpenTaskManager();
    return true;
  }
  return false;
}

void ZKeyActions::DoCombKeys(uint16_t mask, const std::vector<uint8_t>& keys, int kind) {
  std::vector<uint8_t> plain;
  for (uint8_t k : keys) {
    if (!IsModifierCode(k)) plain.push_back(k);
  }
  // Key 0 sends nothing, so a combination of modifiers alone still works.
  if (plain.empty()) plain.push_back(kNoKey);

  output::ZKeyBoardObj& kb = m_Ctx.keyboard;
  if (kind == kKindClick || kind == kKindPress) {
    if (DoSessionKeys(mask, plain)) return;
  }
  if (kind == kKindClick) {
    kb.SendKeys(mask, {kNoKey}, true);
    for (size_t i = 0; i < plain.size(); ++i) {
      if (i > 0) platform::Clock().SleepMs(kComboKeyGapMs);
      kb.SendKeys(0, {plain[i]}, true);
      kb.SendKeys(0, {plain[i]}, false);
    }
    kb.SendKeys(mask, {kNoKey}, false);
  } else if (kind == kKindPress) {
    kb.SendKeys(mask, {kNoKey}, true);
    for (size_t i = 0; i < plain.size(); ++i) {
      if (i > 0) platform::Clock().SleepMs(kComboKeyGapMs);
      PressKeyCombo(plain[i], 0, kKindPress);
    }
  } else if (kind == kKindRelease) {
    for (uint8_t k : plain) PressKeyCombo(k, 0, kKindRelease);
    kb.SendKeys(mask, {kNoKey}, false);
  }
}

void ZKeyActions::PressKeyCombo(uint8_t key, uint16_t mask, int kind) {
  if (DoSessionKeys(mask, {key})) return;
  output::ZKeyBoardObj& kb = m_Ctx.keyboard;
  if (kind == kKindClick || kind == kKindPress) kb.SendKeys(mask, {key}, true);
  if (kind == kKindClick || kind == kKindRelease) kb.SendKeys(mask, {key}, false);
}

void ZKeyActions::TypeKey(uint16_t mask, uint8_t key) {
  m_Ctx.keyboard.SendKeys(mask, {key}, true);
  m_Ctx.keyboard.SendKeys(mask, {key}, false);
}

void ZKeyActions::DoPasteText(const std::string& text, int kind) {
  if (kind != kKindClick && kind != kKindPress) return;
  // Ctrl+V would paste whatever the clipboard held before.
  if (!m_Ctx.shell.SetClipboardText(text)) {
    Log("DoPasteText: the clipboard did not take the text");
    return;
  }
  TypeKey(kModCtrl, kVkV);
}

void ZKeyActions::DoMouseKeyFunc(int button, uint16_t modifiers, int kind) {
  InputBatch batch(m_Ctx.injector);
  if (button >= kMouseLeft && button <= kMouseRight) {
    const MouseButton& b = kMouseButtons[static_cast<size_t>(button)];
    if (kind == kKindClick) {
      batch.ModifiersDown(modifiers);
      batch.Mouse(b.down);
      batch.Mouse(b.up);
      batch.ModifiersUp(modifiers);
    } else if (kind == kKindPress) {
      // A second press while held sends nothing.
      if (!m_HoldBits.Set(b.holdBit)) return;
      batch.ModifiersDown(modifiers);
      batch.Mouse(b.down);
    } else if (kind == kKindRelease) {
      batch.Mouse(b.up);
      batch.ModifiersUp(modifiers);
      m_HoldBits.Clear(b.holdBit);
    }
  } else if (button == kMouseWheelUp || button == kMouseWheelDown) {
    if (kind == kKindPress) {
      batch.ModifiersDown(modifiers);
      batch.Mouse(platform::MOUSEEVENTF_WHEEL,
                  button == kMouseWheelUp ? platform::WHEEL_DELTA : -platform::WHEEL_DELTA);
    } else if (kind == kKindRelease) {
      batch.ModifiersUp(modifiers);
    }
  } else if (button == kMouseDoubleClick) {
    if (kind == kKindClick || kind == kKindPress) {
      const uint32_t click = platform::MOUSEEVENTF_LEFTDOWN | platform::MOUSEEVENTF_LEFTUP;
      batch.ModifiersDown(modifiers);
      batch.Mouse(click);
      batch.Mouse(click);
      batch.ModifiersUp(modifiers);
    }
  }
  batch.Send();
}

void ZKeyActions::DoMediaKey(int code) {
  if (code < 0 || static_cast<size_t>(code) >= kMediaKeys.size()) return;
  InputBatch batch(m_Ctx.injector);
  const uint8_t vk = kMediaKeys[static_cast<size_t>(code)];
  batch.Key(vk, platform::KEYEVENTF_EXTENDEDKEY);
  batch.Key(vk, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP);
  batch.Send();
}

void ZKeyActions::DoOpenAppPath(const std::string& path) {
  if (path.empty()) return;
  m_Ctx.shell.OpenWithShell(AddressForOpen(path));
}

void ZKeyActions::DoPluginCmd(const std::string& pluginPath, const std::string& command) {
  const std::string lang = m_Ctx.langName ? m_Ctx.langName() : foundation::AppCfg().GetLangName();
  const std::string cmdLine = PluginCommandLine(command, lang);
  // The command travels as one argument inside the block: it never becomes a program or an option.
  int error = 0;
  if (m_Ctx.shell.StartProgram(pluginPath, {cmdLine}, error)) return;
  char line[64];
  std::snprintf(line, sizeof line, ") fail:%ld", static_cast<long>(error));
  Log("DoPluginCmd OpenApp(" + pluginPath + "," + cmdLine + line);
}

}  // namespace penhost::keys
