// Global hot keys as passive key grabs on the root window of an own X
// connection. A combination is grabbed once for every state of Caps Lock and
// Num Lock, so the locks do not hide it; a BadAccess on any of them means
// another client holds it.

#include <xcb/xcb.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/hotkey/global_hot_keys.h"
#include "platform/inject/vk_keysyms.h"

namespace platform {
namespace {

constexpr uint16_t kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

struct Grab {
  xcb_keycode_t keycode = 0;
  uint16_t modifiers = 0;  // X modifier mask
  bool operator==(const Grab&) const = default;
};

// The keyboard mapping as the server gave it: perCode keysyms per keycode from `first`.
struct Keymap {
  xcb_keycode_t first = 0;
  int perCode = 0;
  std::vector<xcb_keysym_t> syms;
};

uint16_t ToXModifiers(uint32_t modifiers) {
  uint16_t x = 0;
  if (modifiers & kHotKeyAlt) x |= XCB_MOD_MASK_1;
  if (modifiers & kHotKeyCtrl) x |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kHotKeyShift) x |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kHotKeyWin) x |= XCB_MOD_MASK_4;
  return x;
}

class X11HotKeys final : public IGlobalHotKeys {
 public:
  X11HotKeys(xcb_connection_t* conn, xcb_window_t root) : m_Conn(conn), m_Root(root) {
    m_NumLock = FindNumLockMask();
  }
  ~X11HotKeys() override {
    for (const auto& [id, grab] : m_Grabs) Ungrab(grab);
    xcb_disconnect(m_Conn);
  }

  HotKeyStatus Register(uint32_t id, uint32_t modifiers, uint32_t vk) override {
    const std::optional<xcb_keycode_t> keycode = KeycodeOf(VkToKeySym(vk));
    if (!keycode) return HotKeyStatus::UnknownKey;
    const Grab wanted{*keycode, ToXModifiers(modifiers)};
    const auto own = m_Grabs.find(id);
    if (own != m_Grabs.end() && own->second == wanted) return HotKeyStatus::Ok;
    for (const auto& [other, grab] : m_Grabs)
      if (other != id && grab == wanted) return HotKeyStatus::Taken;
    if (!TryGrab(wanted)) return HotKeyStatus::Taken;
    if (own != m_Grabs.end()) Ungrab(own->second);
    m_Grabs[id] = wanted;
    return HotKeyStatus::Ok;
  }

  bool Unregister(uint32_t id) override {
    const auto it = m_Grabs.find(id);
    if (it == m_Grabs.end()) return false;
    Ungrab(it->second);
    m_Grabs.erase(it);
    return true;
  }

  int EventFd() const override { return xcb_get_file_descriptor(m_Conn); }

  std::vector<uint32_t> TakeActivations() override {
    std::vector<uint32_t> ids;
    while (xcb_generic_event_t* ev = xcb_poll_for_event(m_Conn)) {
      if ((ev->response_type & 0x7f) == XCB_KEY_PRESS) {
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(ev);
        const Grab pressed{press->detail, static_cast<uint16_t>(press->state & kModifierBits)};
        for (const auto& [id, grab] : m_Grabs)
          if (grab == pressed) ids.push_back(id);
      } else if ((ev->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
        m_Keymap.reset();
      }
      free(ev);
    }
    return ids;
  }

  std::string Unavailability() const override { return {}; }

 private:
  std::vector<uint16_t> LockVariants() const {
    return {0, XCB_MOD_MASK_LOCK, m_NumLock, static_cast<uint16_t>(XCB_MOD_MASK_LOCK | m_NumLock)};
  }

  bool TryGrab(const Grab& g) {
    std::vector<uint16_t> done;
    for (uint16_t lock : LockVariants()) {
      const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_Conn, 1, m_Root, g.modifiers | lock, g.keycode,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      if (xcb_generic_error_t* error = xcb_request_check(m_Conn, cookie)) {
        free(error);
        for (uint16_t undo : done) xcb_ungrab_key(m_Conn, g.keycode, m_Root, g.modifiers | undo);
        xcb_flush(m_Conn);
        return false;
      }
      done.push_back(lock);
    }
    return true;
  }

  void Ungrab(const Grab& g) {
    for (uint16_t lock : LockVariants()) xcb_ungrab_key(m_Conn, g.keycode, m_Root, g.modifiers | lock);
    xcb_flush(m_Conn);
  }

  const Keymap& CurrentKeymap() {
    if (m_Keymap) return *m_Keymap;
    m_Keymap.emplace();
    const xcb_setup_t* setup = xcb_get_setup(m_Conn);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(m_Conn, xcb_get_keyboard_mapping(m_Conn, first, count), nullptr);
    if (reply) {
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
      m_Keymap->first = first;
      m_Keymap->perCode = reply->keysyms_per_keycode;
      m_Keymap->syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
      free(reply);
    }
    return *m_Keymap;
  }

  std::optional<xcb_keycode_t> KeycodeOf(xcb_keysym_t sym) {
    if (sym == 0) return std::nullopt;
    const Keymap& map = CurrentKeymap();
    if (map.perCode <= 0) return std::nullopt;
    // The unshifted column first: a key's own symbol wins over another key's shifted one.
    for (int column = 0; column < map.perCode; ++column) {
      for (size_t i = static_cast<size_t>(column); i < map.syms.size(); i += static_cast<size_t>(map.perCode))
        if (map.syms[i] == sym) return static_cast<xcb_keycode_t>(map.first + i / static_cast<size_t>(map.perCode));
    }
    return std::nullopt;
  }

  uint16_t FindNumLockMask() {
    const std::optional<xcb_keycode_t> numLock = KeycodeOf(XK_Num_Lock);
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(m_Conn, xcb_get_modifier_mapping(m_Conn), nullptr);
    uint16_t mask = XCB_MOD_MASK_2;
    if (reply && numLock) {
      const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
      const int per = reply->keycodes_per_modifier;
      for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < per; ++k)
          if (codes[mod * per + k] == *numLock) mask = static_cast<uint16_t>(1u << mod);
    }
    free(reply);
    return mask;
  }

  xcb_connection_t* m_Conn;
  xcb_window_t m_Root;
  uint16_t m_NumLock = XCB_MOD_MASK_2;
  std::optional<Keymap> m_Keymap;
  std::map<uint32_t, Grab> m_Grabs;
};

}  // namespace

std::unique_ptr<IGlobalHotKeys> CreateX11HotKeys(const std::string& display, std::string& why) {
  int screenNumber = 0;
  xcb_connection_t* conn = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
  if (xcb_connection_has_error(conn)) {
    xcb_disconnect(conn);
    why = "cannot open the X display \"" + display + "\"";
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(conn);
    why = "the X display \"" + display + "\" has no screen " + std::to_string(screenNumber);
    return nullptr;
  }
  return std::make_unique<X11HotKeys>(conn, it.data->root);
}

}  // namespace platform
