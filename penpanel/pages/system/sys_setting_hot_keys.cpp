// The page's two hot-key editors, their reset, and the key sequence that
// reveals the pointer injection switch.

#include "penpanel/pages/system/sys_setting_page.h"

#include "penpanel/driverlink/key_name_table.h"
#include "penpanel/driverlink/setting_cmds.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/pages/system/sys_setting_rows.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace penpanel {
namespace {

constexpr uint8_t kVkShift = 16;
constexpr uint8_t kVkCtrl = 17;
constexpr uint8_t kVkAlt = 18;
constexpr uint8_t kVkLWin = 91;
constexpr uint8_t kVkRWin = 92;

// Shift, Ctrl and Alt come from key events as their left/right codes.
unsigned PlainModifierCode(unsigned vk) {
  // Folds both sides into one code, so the code below compares against a single value for each of
  // these modifiers. The two Win codes are left as they are and tested by IsWinCode.
  switch (vk) {
    case 0xA0: case 0xA1: return kVkShift;
    case 0xA2: case 0xA3: return kVkCtrl;
    case 0xA4: case 0xA5: return kVkAlt;
    default: return vk;
  }
}

bool IsWinCode(unsigned vk) { return vk == kVkLWin || vk == kVkRWin; }

}  // namespace

// Ctrl starts the sequence afresh and every other key adds its name. The result is true only on
// the key that completes the match; one more key makes the texts differ again.
bool FeedKeySequence(QString& buffer, unsigned vk) {
  if (vk == kVkCtrl) {
    buffer = QStringLiteral("CONTROL");
  } else if (buffer.size() < kKeySequenceLimit) {
    buffer += KeyCodeToName(static_cast<uint8_t>(vk)).name;
  }
  return buffer == QLatin1String(kInjectRevealSequence);
}

// Used for the stored keys at start, for captured ones and for the reset. The key is registered
// first and stored only if that works, so a conflict leaves the stored setting alone and shows the
// conflict text in the editor.
void ZSysSettingPage::ApplyHotKey(uint16_t modifiers, int key, ZEditUI* edit) {
  if (!edit) return;
  m_HotKey.Keys = {key};
  m_HotKey.CombKeyMask = modifiers;
  // The editor decides both the registered name and the setting; any editor other than
  // m_ShowWndEdit counts as the screen switch.
  const bool showWnd = edit == m_ShowWndEdit;
  const QString name = QLatin1String(showWnd ? kHotKeyShowMainWnd : kHotKeyCheckScreen);
  if (!RegisterGlobalHotKey(name, HotKeyModifiersOf(modifiers), static_cast<uint32_t>(key))) {
    edit->SetText(Translate(QString::fromUtf8(kHotKeyConflictText)), false);
    return;
  }
  const bool shift = HasModifier(modifiers, kModShift), ctrl = HasModifier(modifiers, kModCtrl);
  const bool alt = HasModifier(modifiers, kModAlt), win = HasModifier(modifiers, kModWin);
  if (showWnd)
    SetShowWndHotKey(shift, ctrl, alt, win, key);
  else
    SetChangeScrHotKey(shift, ctrl, alt, win, key);
  ShowHotKeyText(m_HotKey, edit);
}

void ZSysSettingPage::ShowHotKeyText(const sKeyFunc& rec, ZEditUI* edit) {
  edit->SetText(KeyComboText(rec, false), false);
  edit->GetEditor()->setCursorPosition(edit->GetEditor()->text().size());
}

void ZSysSettingPage::OnHotKeyEditKey(QKeyEvent* e, ZEditUI* edit) {
  HotKeyCaptureState& s = m_Capture;
  // Left and right modifiers have to be folded first, or the comparisons below would miss them.
  const unsigned k = PlainModifierCode(VkOfKeyEvent(*e));
  const bool down = e->type() == QEvent::KeyPress;
  if (k == kVkCtrl) SetModifier(s.held, kModCtrl, down);
  if (k == kVkShift) SetModifier(s.held, kModShift, down);
  if (k == kVkAlt) SetModifier(s.held, kModAlt, down);
  if (IsWinCode(k)) SetModifier(s.held, kModWin, down);
  // A release only updates the held modifiers; a hot key is applied on a press.
  if (!down) return;
  // A release the editor never saw (focus left while a modifier was held)
  // must not leave the modifier standing: the event's own state decides.
  const Qt::KeyboardModifiers held = e->modifiers();
  s.held = ModifierMaskOf(held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                          held.testFlag(Qt::AltModifier), held.testFlag(Qt::MetaModifier));
  // A modifier pressed alone waits for its key. With Ctrl and Alt held, pressing K then applies
  // both modifiers and K in one call.
  if (!IsCombinableKey(k) || IsModifierKey(k)) return;
  // A key without any modifier is ignored, so a plain letter can't become a global hot key.
  if (s.held != 0) ApplyHotKey(s.held, static_cast<int>(k), edit);
}

// The defaults take the same way as typed keys, so each is registered, stored and shown, and
// either can end in the conflict text.
void ZSysSettingPage::OnResetHotKey() {
  const HotKey show = GetDefaultShowWndHotKey();
  const HotKey change = GetDefaultChangeScrHotKey();
  if (m_ShowWndEdit) ApplyHotKey(ModifierMaskOf(show.shift, show.ctrl, show.alt, show.win), show.key, m_ShowWndEdit);
  if (m_ChangeScrEdit)
    ApplyHotKey(ModifierMaskOf(change.shift, change.ctrl, change.alt, change.win), change.key, m_ChangeScrEdit);
}

void ZSysSettingPage::OnKeyDownEvent(QEvent* e) {
  auto* key = static_cast<QKeyEvent*>(e);
  // Fed with each key press that reaches the page; the caller has checked the event type, which
  // makes the cast above valid.
  if (!FeedKeySequence(m_Capture.sequence, PlainModifierCode(VkOfKeyEvent(*key)))) return;
  ZOptionUI* inject = OptionOf(kInjectRow);
  if (!inject) return;
  // Typing the sequence again hides the switch. Without support for injection it is always hidden,
  // whatever was stored.
  const bool visible = IsInjectPointerSupported() ? !IsVisibleEnableInject() : false;
  inject->setVisible(visible);
  SetVisibleEnableInject(visible);
  m_Content->UpdateLayout();
  m_Content->update();
}

}  // namespace penpanel
