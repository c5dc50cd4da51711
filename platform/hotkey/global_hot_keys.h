#pragma once
// System-wide hot keys: a key combination grabbed for the whole desktop under
// a numeric id, and the presses of grabbed combinations read back as ids.
// Combinations use the settings application's modifier bits and virtual-key
// codes; a backend translates them at its edge. One owner thread calls a
// backend; it takes no lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint32_t kHotKeyAlt = 1;
inline constexpr uint32_t kHotKeyCtrl = 2;
inline constexpr uint32_t kHotKeyShift = 4;
inline constexpr uint32_t kHotKeyWin = 8;
inline constexpr uint32_t kHotKeyModifierMask = kHotKeyAlt | kHotKeyCtrl | kHotKeyShift | kHotKeyWin;

enum class HotKeyStatus {
  Ok,
  Taken,        // another client, or another id of ours, holds the combination
  UnknownKey,   // the key has no counterpart on this desktop
  Unavailable,  // this desktop offers no global hot keys
};

class IGlobalHotKeys {
 public:
  virtual ~IGlobalHotKeys() = default;
  // Grabs the combination for `id`. Only a success releases the combination
  // `id` held before; after any failure the old one keeps working.
  virtual HotKeyStatus Register(uint32_t id, uint32_t modifiers, uint32_t vk) = 0;
  // Releases the combination of `id`; false when it held none.
  virtual bool Unregister(uint32_t id) = 0;
  // Becomes readable when presses may be waiting; -1 when there never are any.
  virtual int EventFd() const = 0;
  // Ids of the grabbed combinations pressed since the last call, in order.
  // Never blocks; call it also after Register, which may have read events.
  virtual std::vector<uint32_t> TakeActivations() = 0;
  // Why nothing can be grabbed, for the log; empty when the backend works.
  virtual std::string Unavailability() const = 0;
};

// The X11 backend on the display named by $DISPLAY, else one that refuses
// every registration as unavailable (no display, Wayland without X11).
std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys();
// Null when the display cannot be opened; `why` then says so.
std::unique_ptr<IGlobalHotKeys> CreateX11HotKeys(const std::string& display, std::string& why);
std::unique_ptr<IGlobalHotKeys> CreateUnavailableHotKeys(std::string why);

}  // namespace platform
