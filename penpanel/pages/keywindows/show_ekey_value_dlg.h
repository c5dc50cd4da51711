#pragma once
// ZShowEKeyValueDlg: the express-key value overlay. Over the screen the
// device is mapped to it shows the device picture and writes beside every
// express key and dial its current function, joined by a leader line. A
// second call for the same model hides it.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/model/device_desc.h"

#include <json/value.h>

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace penpanel {

class ZButton;
class ZCanvasUI;

// One function text of the overlay with its leader line, in canvas pixels.
struct KeyValueLabel {
  QString text;
  LayoutRect textRect;
  QPoint mid0;
  QPoint mid1;
  QPoint anchor;
};

inline constexpr QRgb kEKeyValueBk = 0xFF080808;
inline constexpr QRgb kEKeyValueLine = 0xFFED650E;
inline constexpr int kEKeyValueFont = 2;
inline constexpr int kEKeyValueTitleHeight = 28;

class ZShowEKeyValueDlg : public QDialog, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The instance when one was made, else null (no creation).
  static ZShowEKeyValueDlg* Existing();
  static ZShowEKeyValueDlg* GetInstance(QWidget* parent);
  // The overlay lives until the process ends.
  static void DestroyInstance() {}
  ~ZShowEKeyValueDlg() override;

  // Toggles the overlay over the inclusive screen rectangle for the model.
  void ShowEKeyValue(int left, int top, int right, int bottom, const QString& modelCode, const QString& appPath);
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void LoadKeyView();

  // The labels the next paint draws (the configuration as it is now).
  std::vector<KeyValueLabel> CurrentLabels() const;
  QString ModelCode() const { return m_ModelCode; }
  ZCanvasUI* Canvas() const { return m_Canvas; }

 public slots:
  void OnClicked(ZButton* button);

 private:
  explicit ZShowEKeyValueDlg(QWidget* parent);
  void InitUI();
  static void PaintKeyValues(ZCanvasUI* canvas, QPainter* painter, const QRect& rect, void* user);
  void Paint(QPainter* painter);

  QString m_ModelCode;
  QString m_AppPath;
  QRect m_Screen{QPoint(0, 0), QPoint(-1, -1)};
  Json::Value m_KeyView;
  ZCanvasUI* m_Canvas = nullptr;  // child
  std::unique_ptr<QImage> m_Picture;
  TabletLayout m_Layout;
  QRect m_PictureRect{QPoint(0, 0), QPoint(-1, -1)};
};

}  // namespace penpanel
