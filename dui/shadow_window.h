#pragma once
// A soft drop shadow for a skinned top-level window: a separate translucent,
// click-through window that follows its owner (moves, sizes, shows, hides)
// and shows either the computed shadow of the owner's shape or a picture
// stretched over the shadow area.

#include "dui/shadow_pixels.h"
#include "dui/ui_defs.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QWidget;
class QObject;
class QEvent;

namespace Kestlib {

class CShadowWindow {
 public:
  CShadowWindow(uint8_t darkness, uint8_t sharpness, int8_t size, int8_t xOffset, int8_t yOffset, uint32_t color);
  virtual ~CShadowWindow();
  CShadowWindow(const CShadowWindow&) = delete;
  CShadowWindow& operator=(const CShadowWindow&) = delete;

  // Once per process; false when already done.
  static bool Initialize();
  // Starts following `owner`; nothing without a successful Initialize.
  void Create(QWidget* owner);
  void Show(QWidget* owner);
  void Update(QWidget* owner);
  // The owner's events in the owner's message terms (see the .cpp).
  void OwnerWindowProc(QWidget* owner, uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam);

  enum Status : uint8_t { kEnabled = 1, kVisible = 2, kParentVisible = 4 };

  uint8_t m_Status = 0;
  uint8_t m_nDarkness;
  uint8_t m_nSharpness;
  int8_t m_nSize;
  int8_t m_nxOffset;
  int8_t m_nyOffset;
  uint16_t m_WndSizeW = 0;
  uint16_t m_WndSizeH = 0;
  bool m_bUpdate = false;
  uint32_t m_Color;
  std::unique_ptr<QImage> m_pImage;

  // The shadow window, null before Create and after the owner's destruction.
  QWidget* GetShadowWindow() const;
  // What the shadow shows now (top-down, premultiplied); for tests and screenshots.
  QImage CurrentImage() const;

 private:
  class ShadowWidget;
  class Follower;
  ShadowParams Params() const;
  void MoveToOwner(QWidget* owner);

  std::unique_ptr<ShadowWidget> m_hWnd;
  std::unique_ptr<Follower> m_follower;
};

}  // namespace Kestlib
