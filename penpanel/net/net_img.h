#pragma once
// ZNetImgUI shows a picture given by an http(s) address: a placeholder at
// once, the cached file when there is one, else the picture the download
// centre fetched, announced on the bus as "ImgDownFinshed".

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/cmd_pack_worker.h"
#include "penpanel/widgets/control_ui.h"

#include <QImage>
#include <QMutex>
#include <QString>

#include <memory>

namespace penpanel {

inline constexpr int kCmdNetImgDown = 102;
inline constexpr const char* kNetImgFolderName = "NetImg";
inline constexpr const char* kNetImgTempSuffix = ".temp";

class ZNetImgUI : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  ZNetImgUI(const QString& defaultImageAttr, const QString& url, QWidget* parent = nullptr);
  ZNetImgUI(std::unique_ptr<QImage> placeholder, const QString& url, QWidget* parent = nullptr);
  ~ZNetImgUI() override;

  QString GetClassName() const override { return "ZNetImgUI"; }
  void SetUrl(const QString& url);
  void SetDefaultImage(const QString& attr);
  QString GetUrl() const { return m_strUrl; }
  QString GetCachePath() const { return m_strCachePath; }
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 private:
  QString m_strDefaultImage;
  QString m_strUrl;
  QString m_strCachePath;
};

// The pictures' download center keeps the picture folder (SetNetImgDir).
class ZNetImgDownLoadCenter : public CPackHandle {
 public:
  ZNetImgDownLoadCenter();
  ~ZNetImgDownLoadCenter() override;  // stops the worker thread

  void AddDownTask(const QString& url, const QString& savePath);
  // Ends the worker thread after its running download; the next task starts it again.
  void Stop();
  void HandlePack(ZCmdPack& pack) override;

  // Empty: the program folder's "NetImg".
  void SetFolder(const QString& folder);
  QString Folder() const;

 private:
  mutable QMutex m_FolderLock;  // guards m_Folder
  QString m_Folder;
  ZWorkThread m_Thread;
};

// The advertisement pictures' download center: the installed one (see installed_service.h).
void InstallNetImgDownLoadCenter(ZNetImgDownLoadCenter* center);
ZNetImgDownLoadCenter& TheNetImgDownLoadCenter();
using InstalledNetImgDownLoadCenter = ScopedService<ZNetImgDownLoadCenter, &InstallNetImgDownLoadCenter>;

// The folder becomes the installed center's picture folder when it exists or
// can be made; otherwise the program folder's "NetImg" does.
void SetNetImgDir(const QString& folder);
QString GetNetImgDir();
QString GetNetImgSavePath(const QString& url);
bool IsAlnumText(const QString& text);

}  // namespace penpanel
