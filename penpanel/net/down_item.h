#pragma once
// ZDownItem downloads one file over HTTP: a size probe by HEAD (following
// redirects), a GET that resumes a partial file with "Range", every chunk
// written at once, and bus messages for progress, completion and failure.
// An item runs on the thread that starts it; RequestPause and RequestCancel
// may come from any thread.

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/net/down_info.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class QAuthenticator;
class QEventLoop;
class QFile;
class QNetworkReply;
class QSslError;

namespace penpanel {


inline constexpr int kStartOk = 0;
inline constexpr int kStartNoSize = 1;
inline constexpr int kStartNoFolder = 2;
inline constexpr int kStartNoFile = 3;
inline constexpr int kStartRunning = 4;

inline constexpr qint64 kDownReadBufferBytes = 10485760;
// A larger announced size is refused as no usable size (start code 1).
inline constexpr int64_t kMaxDownBytes = int64_t(1) << 30;

class ZDownItem : public QObject {
  Q_OBJECT
 public:
  ZDownItem();
  ~ZDownItem() override;

  int Start(const sDownInfo& info);
  int StartDownload(const QString& address, const QString& fullPath);
  int StartToFolder(const QString& address, const QString& folder);
  void HandleFinished();
  void WaitForReply();  // until no transfer runs, redirects included

  // The record as of now, from any thread.
  sDownInfo GetInfo() const;
  int64_t Identity() const { return reinterpret_cast<intptr_t>(this); }
  // False before any final status of the transfer can be seen.
  bool IsRunning() const { return m_Running; }
  // From any thread: runs on the item's thread, and only against the
  // transfer that runs when asked.
  void RequestPause();
  void RequestCancel();
  // Guards the item's move between threads (see ZDownLoader).
  std::mutex& ThreadLock() { return m_ThreadLock; }

 signals:
  void InformationEvent(QString title, QString text);
  void StartRequestEvent(QString address);

 public slots:
  void Pause();
  int Continue();
  void Cancel();
  void OnHttpFinishedEvent();
  void OnHttpReadyReadEvent();
  void OnHttpErrorEvent();
  void OnInformationEvent(QString title, QString text);
  void OnStartRequestEvent(QString address);
  void SlotAuthenticationRequired(QNetworkReply* reply, QAuthenticator* auth);
  void SslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
  QString CheckURL(QString address);

 private:
  void StartRequest(const QString& address);
  void FinishBySize();
  void StopReply();
  void StopAtAnnouncedSize();
  void Post(const char* name);
  template <class Fn> void Update(Fn fn);
  // `step` now on the item's thread, else queued there for the current run.
  void RunOnItemThread(void (ZDownItem::*step)());

  sDownInfo m_Info;  // written on the item's thread under m_InfoLock
  mutable std::mutex m_InfoLock;
  QNetworkReply* m_pReply = nullptr;
  std::unique_ptr<QFile> m_pFile;
  int m_nRedirects = 0;
  std::atomic<uint64_t> m_nRun{0};
  std::atomic<bool> m_Running{false};
  bool m_CancelAsked = false;  // by Cancel, until the next start
  bool m_Overrun = false;      // the server sent more than it announced
  QEventLoop* m_pWaitLoop = nullptr;
  std::mutex m_ThreadLock;
};

// Size announced by the server after up to kMaxRedirects redirects; 0 on failure.
int64_t GetRemoteFileSize(const QString& address);
bool GetFinalUrl(const QString& address, QString& finalUrl);
void InitMimeTypeList();
QStringList GetMimeTypeList();

// An information box on the GUI thread, shown without waiting for it.
void ShowInfoBoxLater(const QString& title, const QString& text);

}  // namespace penpanel
