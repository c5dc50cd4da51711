#pragma once
// IKeyTablet: what the key and dial functions need of the tablet whose report
// they run for: its model, the application in front, its held-function slots,
// its pan and precise state and its notices. The tablet object implements it;
// every call comes on the tablet's read worker, except those of command 32.

#include <cstdint>
#include <string>

#include "penhost/settings/key_func.h"

namespace penhost::keys {

class IKeyNotices;

inline constexpr int kDefaultScrollSpeed = 3;

// Key-function working state of one tablet, read by the pen pipeline on the
// same read worker.
struct ZKeyFuncState {
  bool m_bPanMode = false;
  int m_nScrollSpeed = kDefaultScrollSpeed;
  bool m_bPrecise = false;  // pressure hold
  uint32_t m_nPreciseValue = 0;
};

class IKeyTablet {
 public:
  virtual ~IKeyTablet() = default;
  // The model code (customer code "_" RD code) that keys the settings.
  virtual std::string ModelCode() const = 0;
  // The application whose settings apply now.
  virtual std::string CurAppPath() const = 0;
  // Keeps `func` as the held express-key (penKey false) or pen-key function,
  // for the release when the button goes up.
  virtual void StoreHeldFunc(const settings::ZKeyFunc& func, bool penKey) = 0;
  virtual ZKeyFuncState& KeyFuncState() = 0;
  // The pressure of the previous output sample.
  virtual uint32_t LastOutPressure() const = 0;
  // Applies the device's configuration again (after a screen switch).
  virtual void InitAfterConnect() = 0;
  virtual IKeyNotices& Notices() = 0;
};

}  // namespace penhost::keys
