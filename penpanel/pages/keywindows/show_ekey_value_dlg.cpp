#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"

#include <QPointer>

namespace penpanel {
namespace {
QPointer<ZShowEKeyValueDlg>& Instance() {
  static QPointer<ZShowEKeyValueDlg> instance;
  return instance;
}
}  // namespace

ZShowEKeyValueDlg* ZShowEKeyValueDlg::Existing() { return Instance(); }

ZShowEKeyValueDlg* ZShowEKeyValueDlg::GetInstance(QWidget* parent) {
  if (!Instance()) {
    Instance() = new ZShowEKeyValueDlg(parent);
    Instance()->setModal(true);
  }
  return Instance();
}
ZShowEKeyValueDlg::ZShowEKeyValueDlg(QWidget* parent) : QDialog(parent) { hide(); }
ZShowEKeyValueDlg::~ZShowEKeyValueDlg() = default;
void ZShowEKeyValueDlg::ShowEKeyValue(int, int, int, int, const QString&, const QString&) {}
void ZShowEKeyValueDlg::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZShowEKeyValueDlg::LoadKeyView() {}
void ZShowEKeyValueDlg::OnClicked(ZButton*) {}
void ZShowEKeyValueDlg::InitUI() {}
void ZShowEKeyValueDlg::PaintKeyValues(ZCanvasUI*, QPainter*, const QRect&, void*) {}
void ZShowEKeyValueDlg::Paint(QPainter*) {}

}  // namespace penpanel
