#include "penpanel/pages/keywindows/app_list_dlg.h"

#include <QFileDialog>

namespace penpanel {
namespace {
ZAppListDlg*& Instance() {
  static ZAppListDlg* instance = nullptr;
  return instance;
}
}  // namespace

void UserProcessSource::GetProcessList(std::vector<ProcessRecord>& out) { penpanel::GetProcessList(out); }
QString UserProcessSource::GetProcessPath(uint32_t pid) { return penpanel::GetProcessPath(pid); }
QString FileDialogProgramChooser::ChooseProgram(const QString& caption) {
  return QFileDialog::getOpenFileName(nullptr, caption, QStringLiteral("."));
}
QStringList CollectProgramPaths(IProcessSource&, const QString&) { return {}; }
QString AppItemText(const QString& path) { return path; }

ZAppListDlg* ZAppListDlg::GetInstance(QWidget* parent) {
  if (!Instance()) Instance() = new ZAppListDlg(parent);
  return Instance();
}
ZAppListDlg::ZAppListDlg(QWidget* parent)
    : ZControlUI(parent),
      m_Processes(std::make_unique<UserProcessSource>()),
      m_Chooser(std::make_unique<FileDialogProgramChooser>()) {
  setFixedSize(kAppListWidth, kAppListHeight);
  hide();
}
ZAppListDlg::~ZAppListDlg() {
  if (Instance() == this) Instance() = nullptr;
}
void ZAppListDlg::ShowDlg() {}
void ZAppListDlg::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZAppListDlg::OnClicked(ZButton*) {}
void ZAppListDlg::OnDoubleClicked(ZButton*) {}
bool ZAppListDlg::eventFilter(QObject* watched, QEvent* e) { return ZControlUI::eventFilter(watched, e); }

}  // namespace penpanel
