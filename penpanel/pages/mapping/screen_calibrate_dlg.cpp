#include "penpanel/pages/mapping/screen_calibrate_dlg.h"

namespace penpanel {
namespace {
ZScreenCalibrateDlg* g_Instance = nullptr;
}  // namespace

ZScreenCalibrateDlg* ZScreenCalibrateDlg::GetInstance() {
  if (!g_Instance) g_Instance = new ZScreenCalibrateDlg();
  return g_Instance;
}

void ZScreenCalibrateDlg::DeleteInstance() { delete g_Instance; }

ZScreenCalibrateDlg::ZScreenCalibrateDlg() : QDialog(nullptr) {
  m_Points.resize(9);
  Register(this, &CallHandlerOnCmdMsg);
}

ZScreenCalibrateDlg::~ZScreenCalibrateDlg() {
  Unregister(this);
  if (g_Instance == this) g_Instance = nullptr;
}

void ZScreenCalibrateDlg::StartCalibrate(int, int left, int top, int right, int bottom, const QString& uuid) {
  m_Uuid = uuid;
  m_Left = left, m_Top = top, m_Right = right, m_Bottom = bottom;
}
void ZScreenCalibrateDlg::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZScreenCalibrateDlg::HideDlg() { hide(); }
void ZScreenCalibrateDlg::OnClicked(ZButton*) {}

}  // namespace penpanel
