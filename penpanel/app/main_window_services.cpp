// The main window's services to other processes and to its installation:
// the mail intake, the update prompt, the elevated restart and the export of
// the key configuration into the program folder's data pack.

#include "penpanel/app/main_window.h"
#include "penpanel/app/startup.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/server_cmds.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/net/requested_downloads.h"
#include "penpanel/net/update_package.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "protocol/mailboxes.h"
#include "protocol/penfetch_cmds.h"

#include <QMessageBox>
#include <QMetaObject>

#include <cstring>

namespace penpanel {
namespace {

namespace fj = foundation::json;

void Post(const char* name) { PostCmdMsg(QLatin1String(name), CmdMsgParam()); }

void Inform(const QString& text) { QMessageBox::information(nullptr, QString(), text, QMessageBox::Ok); }

}  // namespace

void MainWindow::OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) {
  if (value != ZLocalMail::kJsonCode || bytes.Size() == 0) return;
  const char* data = reinterpret_cast<const char*>(bytes.Data());
  const void* nul = std::memchr(data, 0, bytes.Size());
  std::string text(data, nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : bytes.Size());
  // Handled on the GUI thread, in arrival order; dropped once the window is gone.
  QMetaObject::invokeMethod(this, [this, text = std::move(text)] { HandleMail(text); }, Qt::QueuedConnection);
}

void MainWindow::HandleMail(const std::string& text) {
  Json::Value mail;
  if (!fj::Parse(text, mail) || !mail.isObject()) return;
  switch (fj::GetInt(mail, "cmd", 0)) {
    case protocol::kCmdCfgAppShowWnd:
      m_Services.log.WriteLog(QStringLiteral("hand-over from a second start"));
      Post(msg::ShowCfgWnd);
      break;
    case protocol::kCmdCfgAppClose: CloseApp(); break;
    case protocol::kCmdServerHello: {
      Json::Value answer(Json::objectValue);
      answer["cmd"] = kCmdServerDataPath;
      answer["DataPath"] = GetDataDir().toStdString();
      m_Services.mail.SendJson(GetServerMailName(), answer);
      break;
    }
    case protocol::kCmdServerLoopAdList:
      StoreLoopAdPaths(fj::Member(mail, "data"));
      Post("UPDATE_LOOPADINFO");
      break;
    case protocol::kCmdServerDownloaded: {
      const Json::Value& data = fj::Member(mail, "data");
      if (fj::GetInt(data, "statu") != 1) break;
      // Only a download this application asked for, from the same address, may lead to a start.
      const QString url = QString::fromStdString(fj::GetString(data, "url"));
      if (!TakeRequestedDownload(url)) {
        m_Services.log.WriteLog(QStringLiteral("download result for an address not asked for: ") + url);
        break;
      }
      ShowUpdatePrompt(QString::fromStdString(fj::GetString(data, "FileSavePath")), url);
      break;
    }
    default: HandleDriverMail(mail); break;
  }
}

void MainWindow::ShowUpdatePrompt(const QString& path, const QString& url) {
  if (path.isEmpty() || !IsFileExist(path)) return;
  ZMsgDlg dlg(this, ZMsgDlg::kCancel | ZMsgDlg::kOK);
  dlg.title->SetText(m_Services.user.m_UpdateConfirmed ? QStringLiteral("新版本下载完毕") : QStringLiteral("有新版本可以更新"));
  dlg.text->SetText(QStringLiteral("是否立即安装？"));
  dlg.cancelButton->SetText(QStringLiteral("取消"));
  dlg.okButton->SetText(QStringLiteral("确定"));
  if (dlg.DoModal() != 1) return;
  QString verified;
  if (!VerifyUpdatePackage(path, url, verified)) {
    m_Services.log.WriteLog(QStringLiteral("update package failed its check, not started: ") + path);
    return;
  }
  if (!StartDetached(verified, {})) m_Services.log.WriteLog(QStringLiteral("update package did not start: ") + verified);
}

void MainWindow::RestartAsAdmin(const CmdMsgParam& param) {
  if (IsRunAsAdmin()) return;
  // A desktop program cannot restart itself elevated here: the request is logged and the
  // application goes on, holding its single-instance lock and its driver.
  m_Services.log.WriteLog(QStringLiteral("restart as administrator requested (end driver: %1): not available on this desktop")
                            .arg(param.jsParam.isInt() && param.jsParam.asInt() == 1 ? 1 : 0));
}

void MainWindow::RestartAsAdmin() {
  CmdMsgParam param;
  param.jsParam = true;
  RestartAsAdmin(param);
}

// A desktop program cannot restart itself elevated here (see RestartAsAdmin).
bool MainWindow::CanRestartAsAdmin() const { return false; }

int MainWindow::StartedSkin() const { return GetAppSkin(); }

void MainWindow::OnExportEKeyCfg() {
  const QString work = GetDataDir() + QStringLiteral("/temp");
  if (!CreateDirRecursive(work)) {
    Inform(QStringLiteral("创建目录失败"));
    return;
  }
  if (!UnzipPackToDir(GetAppDirPath() + QChar('/') + QLatin1String(kDataPackFile), work, QStringLiteral("NULL"))) {
    Inform(QStringLiteral("解压失败"));
    return;
  }
  ExportEKeySetting(work + QStringLiteral("/EKeySetting.dt"));
  CopyOneFile(GetDataDir() + QChar('/') + QLatin1String(kVKeyBoardFile), work, true);
  if (ZipDirToFile(work, GetAppDirPath() + QChar('/') + QLatin1String(kDataPackFile), QString()))
    Inform(QStringLiteral("导出成功"));
}

}  // namespace penpanel
