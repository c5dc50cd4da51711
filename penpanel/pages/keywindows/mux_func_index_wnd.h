#pragma once
// ZMuxFuncIndexWnd: the dial function indicator. A press of a dial's button
// ("MuxKeyDown") shows the dial's four function groups as a ring centred on
// the screen under the cursor; a sector click makes that group the dial's
// current one. It hides itself a few seconds after the last dial event.

#include "penpanel/base/cmd_msg_handler.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace penpanel {

class ZDialUI;
class ZLabelUI;
class ZRingArc;
struct sMuxKeyCfg;

inline constexpr int kMuxWndSize = 360;
inline constexpr int kMuxRingThickness = 96;
inline constexpr int kMuxLabelSize = 170;
inline constexpr int kMuxTickMs = 1000;
// The tick after which the indicator hides, and the count a click sets.
inline constexpr int kMuxHideAfterTicks = 3;
inline constexpr int kMuxTicksAfterClick = 2;
inline constexpr int kMuxSectorCount = 4;

class ZMuxFuncIndexWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The instance when one was made, else null (no creation).
  static ZMuxFuncIndexWnd* Existing();
  // Made on the first call; without the cursor on a display it centres on
  // `owner`'s screen (the application's main window).
  static ZMuxFuncIndexWnd* GetInstance(QWidget& owner);
  // The window lives until the process ends.
  static void DestroyInstance() {}

  ~ZMuxFuncIndexWnd() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void OnMuxKeyDown(const Json::Value& param);
  void UpdateArcs(const sMuxKeyCfg& dial);
  void HideIndicator();

  ZDialUI* Ring() const { return m_Ring; }
  QTimer& Timer() { return m_Timer; }

 public slots:
  void OnTimeOut();
  void OnRingArcClicked(ZDialUI* ring, ZRingArc* arc);

 private:
  explicit ZMuxFuncIndexWnd(QWidget& owner);
  void InitUI();
  void MoveToCursorScreen();

  // Held weakly: the indicator may outlive the window it was given.
  QPointer<QWidget> m_Owner;
  QTimer m_Timer;
  int m_TickCount = 0;
  ZLabelUI* m_Label = nullptr;  // child
  ZDialUI* m_Ring = nullptr;    // child
  int m_DialIndex = 0;
  QString m_DevKey;
  QString m_DriverAppPath;
};

}  // namespace penpanel
