#pragma once
// The pen button page: the current pen's picture with one option per
// programmable button (opening the key function editor), the Windows Ink
// switch, and the pressure page beside them. It also stores the curve the
// curve editor reports.

#include "penpanel/base/cmd_msg_handler.h"

#include <json/value.h>

#include <QString>
#include <QWidget>

namespace penpanel {

class ZControlUI;
class ZLabelUI;
class ZLogFile;
class ZOptionUI;
class ZPressurePage;
struct PenCfg;
struct TabletLayout;

inline constexpr const char* kPenKeyOptionName = "COptionUI_PenKey";
inline constexpr const char* kWinInkOptionName = "COptionUI_WindowsInk";
inline constexpr const char* kPenShortcutOpenerTag = "ZPenShortcutPage";
inline constexpr int kPressurePageWidth = 353;
inline constexpr int kBubbleMinWidth = 152;
inline constexpr int kBubbleMaxWidth = 500;

// The bubble's width for a text `textWidth` pixels wide, and whether the text is cut.
int PenKeyBubbleWidth(int textWidth, bool* elide);

class ZPenShortcutPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `log` and `owner` go to the pressure page.
  ZPenShortcutPage(ZLogFile& log, QWidget& owner, QWidget* parent = nullptr);
  ~ZPenShortcutPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  bool eventFilter(QObject* object, QEvent* event) override;

  ZPressurePage* GetPressurePage() const { return m_PressurePage; }
  ZControlUI* GetPictureHolder() const { return m_PictureHolder; }
  ZLabelUI* GetBubble() const { return m_Bubble; }
  QString GetGroupName() const;

 public slots:
  void OnSelectChanged(ZOptionUI* option);

 private:
  void InitUI();
  void Reload();
  void BuildPenKeys(const TabletLayout& layout);
  void SetWinInkOption(const PenCfg& cfg);
  void OpenPenKeyEditor(ZOptionUI* option);
  void OnKeyEditorOK();
  void OnWinInkChanged(ZOptionUI* option);
  void StorePressureCurve(const Json::Value& payload);
  void SelectHiddenMember();
  ZOptionUI* CreateSwitchOption(const QString& name, const QString& text, const QString& group);

  ZLogFile& m_Log;
  QWidget& m_Owner;
  ZControlUI* m_PictureHolder = nullptr;
  ZOptionUI* m_HiddenMember = nullptr;
  ZLabelUI* m_Bubble = nullptr;
  ZPressurePage* m_PressurePage = nullptr;
};

}  // namespace penpanel
