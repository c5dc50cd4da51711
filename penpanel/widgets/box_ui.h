#pragma once
// The kit's box containers: children stacked along one axis by their minimum
// lengths, zero-length children sharing the free length, only the children
// in view placed, with a scroll bar along the box's axis.

#include "penpanel/widgets/container_ui.h"

namespace penpanel {

class ZScrollBarUI;

// Off-page rectangle of children outside the view window.
inline constexpr int kOffPage = -20000;

class ZBoxUI : public ZContainerUI {
  Q_OBJECT
 public:
  ZBoxUI(QWidget* parent, bool vertical);

  void UpdateLayout() override;
  void CreateClient() override;

  ZControlUI* AddSpace(int n);
  ZControlUI* InsertSpace(int index, int n);
  ZControlUI* AddStretch() { return AddSpace(0); }
  void SetVScrollEnable(bool enable, bool overlay);
  void SetHScrollEnable(bool enable, bool overlay);
  void SetVScrollPos(int v);
  void SetHScrollPos(int v);
  int GetVScrollPos() const;
  int GetHScrollPos() const;
  bool GetChildPos(QWidget* child, int& pos) const;
  bool GetChildPosByName(const QString& name, int& pos) const;
  int GetWheelStep() const { return m_WheelStep; }
  void SetWheelStep(int step) { m_WheelStep = std::max(step, 0); }

  ZScrollBarUI* hScrollBar = nullptr;
  ZScrollBarUI* vScrollBar = nullptr;

 public slots:
  void OnVScroll(ZScrollBarUI* bar, int value);
  void OnHScroll(ZScrollBarUI* bar, int value);

 protected:
  void wheelEvent(QWheelEvent* e) override;
  // Sum of the minimum lengths of visible non-floating children along `vertical`.
  int ContentLength(bool vertical) const;

 private:
  bool BarPresent(const ZScrollBarUI* bar) const;
  QRect ProvisionalClient() const;
  void LayoutScrollBars();
  int UpdateScrollBar(int total, int length);
  void PlaceChildren(int scroll);

  int m_WheelStep = 30;
  bool m_Vertical;
  bool m_VScrollEnabled = false;
  bool m_HScrollEnabled = false;
  bool m_BarOverlay = false;
};

class ZHBoxUI : public ZBoxUI {
  Q_OBJECT
 public:
  ZHBoxUI() : ZBoxUI(nullptr, false) {}
  ZControlUI* AddLine(QRgb color, int marginTop, int marginBottom, int width);
  int GetContentWidth() const;
};

class ZVBoxUI : public ZBoxUI {
  Q_OBJECT
 public:
  ZVBoxUI() : ZBoxUI(nullptr, true) {}
  ZControlUI* AddLine(QRgb color, int marginLeft, int marginRight, int height);
  int GetContentHeight() const;
};

}  // namespace penpanel
