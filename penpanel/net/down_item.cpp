/*
 * Runs a transfer as a chain of callbacks on the item's thread: a start probes the size with HEAD,
 * chooses between appending and starting afresh, and issues a GET whose signals write the chunks
 * and settle the status. A redirect of the GET goes back through the same start, probe included.
 * Other threads see the record through a locked copy and stop a transfer through calls tagged with
 * a run number. m_Running falls before a final status is set, and the status is set before the
 * message that reports it.
 */
#include "penpanel/net/down_item.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/net/net_access.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <algorithm>

namespace penpanel {

namespace {

struct HeadResult {
  int status = 0;  // 0 when no HTTP status arrived
  int64_t length = 0;
  QByteArray location;
  QString contentType;
};

// Blocks its caller in a nested event loop, so queued calls to objects of this thread, such as a
// cancel of the item being probed, still run during the wait.
HeadResult Head(const QUrl& url) {
  HeadResult out;
  QNetworkReply* reply = ThreadNetworkManager().head(MakeNetRequest(url));
  // A reply that has already finished does not emit finished again, and the loop would never quit.
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  out.length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  out.location = reply->rawHeader("Location");
  out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
  delete reply;
  return out;
}

bool IsFileStatus(int status) { return status == 200 || status == 206; }
bool IsRedirectStatus(int status) { return status >= 300 && status <= 399; }

void LogProbeFailure(const QUrl& url, int status) {
  TheLogFile().WriteLog(QString("DownFileSize fail. Url=%1  HttpStatusCode=%2").arg(url.toString()).arg(status));
}

// The HEAD loop: the last address and its reply, or nullopt-like status 0.
HeadResult FollowHeads(QUrl& url) {
  // url moves along with each accepted redirect, so the caller ends up with the last address. If
  // kMaxRedirects were 3, hops 0 to 2 would be followed and a fourth redirect refused.
  for (int hop = 0;; ++hop) {
    HeadResult r = Head(url);
    if (!IsRedirectStatus(r.status)) return r;
    const QUrl next = ResolveRedirect(url, r.location);
    if (!next.isValid() || hop >= kMaxRedirects) {
      TheLogFile().WriteLog(QString("DownFileSize redirect refused. Url=%1  Location=%2  Hops=%3")
                                .arg(url.toString(), QString::fromUtf8(r.location))
                                .arg(hop + 1));
      r.status = 0;
      return r;
    }
    url = next;
  }
}

QStringList g_MimeTypes;
std::once_flag g_MimeOnce;

}  // namespace

ZDownItem::ZDownItem() {
  connect(this, &ZDownItem::InformationEvent, this, &ZDownItem::OnInformationEvent);
  // Emitted on the item's own thread, where a default connection calls the slot directly: the new
  // start has already run when the emit returns.
  connect(this, &ZDownItem::StartRequestEvent, this, &ZDownItem::OnStartRequestEvent);
  InitMimeTypeList();
}

ZDownItem::~ZDownItem() { StopReply(); }

// fn runs under a lock that is not recursive, so it must not call Update or GetInfo.
template <class Fn>
void ZDownItem::Update(Fn fn) {
  std::lock_guard<std::mutex> lock(m_InfoLock);
  fn(m_Info);
}

sDownInfo ZDownItem::GetInfo() const {
  std::lock_guard<std::mutex> lock(m_InfoLock);
  sDownInfo copy(m_Info);
  return copy;
}

// The record is copied at this moment, so status and error text have to be updated before the
// call. nArg1 tells receivers which item is speaking.
void ZDownItem::Post(const char* name) {
  CmdMsgParam param;
  param.nArg1 = Identity();
  param.jsParam = GetInfo().ToJson();
  PostCmdMsg(name, param);
}

int ZDownItem::Start(const sDownInfo& info) {
  m_CancelAsked = false;
  Update([&](sDownInfo& own) { own = info; });
  m_nRedirects = 0;
  const int code = StartDownload(m_Info.strURL, m_Info.strFileFullName);
  if (code != kStartOk) Update([&](sDownInfo& own) { own.strErrMsg = QString("ErrCode=%1").arg(code); });
  return code;
}

// Each redirect of the GET comes through here again, so m_nRedirects and m_CancelAsked are reset
// by the outer starts and not here; a reset here would undo the redirect limit.
int ZDownItem::StartDownload(const QString& address, const QString& fullPath) {
  if (m_pReply) return kStartRunning;
  m_Overrun = false;
  const int64_t size = GetRemoteFileSize(address);
  // Cancelled while the probe waited: no transfer follows.
  if (size == 0 || m_CancelAsked) return kStartNoSize;
  if (size < 0 || size > kMaxDownBytes) {
    TheLogFile().WriteLog(
        QString("Download refused, announced size out of bounds. Url=%1  Size=%2").arg(address).arg(size));
    return kStartNoSize;
  }
  const QString folder = GetParentDirPath(fullPath);
  if (!IsDir(folder) && !CreateDirRecursive(folder)) return kStartNoFolder;
  Update([&](sDownInfo& own) { own.strFileFullName = fullPath; });
  QIODevice::OpenMode mode = QIODevice::WriteOnly;
  if (IsFileExist(fullPath)) {
    const int64_t onDisk = GetFileSize(fullPath);
    // Appending needs a partial file that matches the record. With 400 bytes recorded, 400 on disk
    // and 1000 announced, the GET asks for bytes=400-; with 300 on disk the file is deleted and
    // the count goes to 0. A file already at 1000 is fetched afresh, since no range would be left
    // to ask for.
    if (onDisk == size || onDisk != m_Info.nHadDownSize) {
      DeleteOneFile(fullPath);
      Update([](sDownInfo& own) { own.nHadDownSize = 0; });
    } else {
      mode = QIODevice::WriteOnly | QIODevice::Append;
    }
  } else {
    // Nothing on disk to resume: the range starts at 0.
    Update([](sDownInfo& own) { own.nHadDownSize = 0; });
  }
  m_pFile = std::make_unique<QFile>(fullPath);
  if (!m_pFile->open(mode)) {
    m_pFile.reset();
    DeleteOneFile(fullPath);
    return kStartNoFile;
  }
  // Set once the file is open, so a start that fails earlier leaves the previous total for
  // FinishBySize to judge.
  Update([&](sDownInfo& own) { own.nFileSize = size; });
  StartRequest(address);
  return kStartOk;
}

int ZDownItem::StartToFolder(const QString& address, const QString& folder) {
  QString name = QUrl(address).fileName();
  if (name.isEmpty() || name == "." || name == "..") name = "index.html";
  QString path = folder + "/" + name;
  // StartDownload on a taken path would delete the file there or append to it.
  if (IsFileExist(path)) path = MakeUniqueFilePath(path);
  m_nRedirects = 0;
  m_CancelAsked = false;
  return StartDownload(address, path);
}

void ZDownItem::StartRequest(const QString& address) {
  // A new transfer first, so whoever sees it downloading asks to stop this one.
  ++m_nRun;
  Update([&](sDownInfo& own) {
    own.nStatus = kDownStatusDownloading;
    own.strURL = address;
  });
  QNetworkRequest request = MakeNetRequest(QUrl(address));
  request.setRawHeader("Range", "bytes=" + QByteArray::number(qint64(m_Info.nHadDownSize)) + "-");
  m_pReply = ThreadNetworkManager().get(request);
  m_pReply->setReadBufferSize(kDownReadBufferBytes);
  m_Running = true;
  connect(m_pReply, &QNetworkReply::finished, this, &ZDownItem::OnHttpFinishedEvent);
  connect(m_pReply, &QNetworkReply::readyRead, this, &ZDownItem::OnHttpReadyReadEvent);
  connect(m_pReply, &QNetworkReply::errorOccurred, this, &ZDownItem::OnHttpErrorEvent);
}

void ZDownItem::OnHttpReadyReadEvent() {
  if (!m_pReply) return;
  // Drained even when the body is thrown away below; a full read buffer would otherwise hold the
  // reply up before it finishes.
  const QByteArray data = m_pReply->readAll();
  // The bodies of redirects and error pages are not the file.
  const int status = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!IsFileStatus(status) || !m_pFile || data.isEmpty()) return;
  // Nothing is written past the announced size.
  const int64_t room = std::max<int64_t>(0, m_Info.nFileSize - m_Info.nHadDownSize);
  // With 1000 announced and 900 held, a chunk of 150 is cut to 100 and ends the transfer; a chunk
  // of exactly 100 is an ordinary last one.
  const bool overrun = data.size() > room;
  const QByteArray part = overrun ? data.left(static_cast<int>(room)) : data;
  if (!part.isEmpty()) {
    const qint64 written = m_pFile->write(part);
    // Flushed per chunk so that the size on disk keeps up with nHadDownSize, which the resume test
    // compares.
    m_pFile->flush();
    if (written > 0) Update([&](sDownInfo& own) { own.nHadDownSize += written; });
    Post(msg::MSG_ZDownItem_DownProgress);
  }
  if (overrun) StopAtAnnouncedSize();
}

// The server sends more than it announced: the transfer ends at once, failed.
void ZDownItem::StopAtAnnouncedSize() {
  TheLogFile().WriteLog(
      QString("Download longer than announced. Url=%1  Size=%2").arg(m_Info.strURL).arg(m_Info.nFileSize));
  // The excess was cut off, so the counts can be equal here; without this flag FinishBySize would
  // report a complete file.
  m_Overrun = true;
  m_Running = false;
  FinishBySize();
  StopReply();
}

void ZDownItem::OnHttpErrorEvent() {
  if (m_pReply) ShowInfoBoxLater(QString(), m_pReply->errorString());
}

void ZDownItem::OnHttpFinishedEvent() { HandleFinished(); }

void ZDownItem::HandleFinished() {
  // Without a reply this reports a start that never reached its GET. A new record then has 0 of 0
  // bytes, which FinishBySize turns into paused, with the start code in strErrMsg.
  if (!m_pReply) {
    if (m_pFile) {
      m_pFile->close();
      m_pFile.reset();
    }
    FinishBySize();
    return;
  }
  if (m_pReply->error() != QNetworkReply::NoError) {
    m_Running = false;  // before any final status is seen
    const QString error = m_pReply->errorString();
    if (m_pFile) m_pFile->close();
    DeleteOneFile(m_Info.strFileFullName);
    Update([&](sDownInfo& own) {
      own.nStatus = kDownStatusFailed;
      own.strErrMsg = error;
    });
    Post(msg::MSG_ZDownItem_DownFail);
    StopReply();
    return;
  }
  const int status = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QByteArray location = m_pReply->rawHeader("Location");
  if (IsRedirectStatus(status) && !location.isEmpty()) {
    const QUrl target = ResolveRedirect(m_pReply->url(), location);
    StopReply();
    // Counts the redirects since the last outer start, apart from the hops each HEAD probe counts
    // for itself.
    if (!target.isValid() || ++m_nRedirects > kMaxRedirects) {
      Update([&](sDownInfo& own) {
        own.nStatus = kDownStatusFailed;
        own.strErrMsg = target.isValid() ? "Too many redirects" : "Redirect refused: " + QString::fromUtf8(location);
      });
      Post(msg::MSG_ZDownItem_DownFail);
      return;
    }
    Update([&](sDownInfo& own) { own.strURL = target.toString(); });
    emit StartRequestEvent(target.toString());
    return;
  }
  m_Running = false;
  FinishBySize();
  StopReply();
}

// Judges by bytes, not by HTTP status: 1000 of 1000 is complete, 600 of 1000 is paused, 1200 of
// 1000 is failed. All three outcomes post DownFinished, so receivers have to read nStatus.
void ZDownItem::FinishBySize() {
  const int64_t done = m_Info.nHadDownSize;
  const int64_t total = m_Info.nFileSize;
  int32_t status = kDownStatusPaused;
  if (m_Overrun || done > total) status = kDownStatusFailed;
  else if (done == total && total > 0) status = kDownStatusComplete;
  // More bytes than announced (a server that ignored the range): the file is
  // not the download; keeping it would have the next resume append to it.
  if (status == kDownStatusFailed) {
    if (m_pFile) m_pFile->close();
    DeleteOneFile(m_Info.strFileFullName);
    Update([](sDownInfo& own) { own.nHadDownSize = 0; });
  }
  Update([&](sDownInfo& own) { own.nStatus = status; });
  Post(msg::MSG_ZDownItem_DownFinished);
}

void ZDownItem::StopReply() {
  if (m_pReply) {
    // abort emits errorOccurred and finished at once. Still connected, they would enter
    // HandleFinished, which deletes the partial file that a paused download needs.
    disconnect(m_pReply, nullptr, this, nullptr);
    m_pReply->abort();
    // This can run inside one of the reply's own signals, where a direct delete would destroy the
    // object that is still emitting.
    m_pReply->deleteLater();
    m_pReply = nullptr;
  }
  if (m_pFile) {
    m_pFile->flush();
    m_pFile->close();
    m_pFile.reset();
  }
  m_Running = false;
  if (m_pWaitLoop) m_pWaitLoop->quit();
}

void ZDownItem::Pause() {
  // A pause that arrives late must not turn a complete or failed record into a paused one.
  if (m_Info.nStatus != kDownStatusDownloading) return;
  // The transfer ends before the new status can be seen.
  StopReply();
  Update([](sDownInfo& own) { own.nStatus = kDownStatusPaused; });
}

void ZDownItem::Cancel() {
  // StartDownload reads this after its probe, when there is no reply yet for StopReply to end.
  m_CancelAsked = true;
  StopReply();
  Update([](sDownInfo& own) { own.nStatus = kDownStatusCancelled; });
}

int ZDownItem::Continue() {
  if (m_pReply) return kStartRunning;
  m_nRedirects = 0;
  m_CancelAsked = false;
  const int code = StartDownload(m_Info.strURL, m_Info.strFileFullName);
  if (code != kStartOk) Update([&](sDownInfo& own) { own.strErrMsg = QString("ErrCode=%1").arg(code); });
  // A failed start returns kStartOk too; it shows in strErrMsg and in IsRunning staying false.
  return kStartOk;
}

void ZDownItem::WaitForReply() {
  if (!m_pReply) return;
  // A redirect clears m_pReply, quits this loop and sets a new reply before its slot returns, so
  // the reply is tested again after each quit. Only a null reply ends the wait.
  QEventLoop loop;
  m_pWaitLoop = &loop;
  while (m_pReply) loop.exec(QEventLoop::ExcludeUserInputEvents);
  m_pWaitLoop = nullptr;
}

void ZDownItem::RequestPause() { RunOnItemThread(&ZDownItem::Pause); }

void ZDownItem::RequestCancel() { RunOnItemThread(&ZDownItem::Cancel); }

void ZDownItem::RunOnItemThread(void (ZDownItem::*step)()) {
  // Held across the check and the step, so RunItem cannot move the item in between. An item
  // between runs has no thread and takes the step right here, on the caller's thread. The step
  // must not take this lock again.
  std::lock_guard<std::mutex> lock(m_ThreadLock);
  if (thread() == nullptr || thread() == QThread::currentThread()) {
    (this->*step)();
    return;
  }
  // A step queued during run 3 but delivered after run 4 began does nothing, so a late pause or
  // cancel cannot hit a newer transfer.
  const uint64_t run = m_nRun;
  QMetaObject::invokeMethod(this, [this, run, step] { if (run == m_nRun) (this->*step)(); }, Qt::QueuedConnection);
}

void ZDownItem::OnInformationEvent(QString title, QString text) { ShowInfoBoxLater(title, text); }

void ZDownItem::OnStartRequestEvent(QString address) {
  const int code = StartDownload(address, m_Info.strFileFullName);
  if (code == kStartOk) return;
  // The redirected start failed: report the end as a failed first start would.
  Update([&](sDownInfo& own) { own.strErrMsg = QString("ErrCode=%1").arg(code); });
  HandleFinished();
}

void ZDownItem::SlotAuthenticationRequired(QNetworkReply*, QAuthenticator*) {}

// Certificate and TLS errors are not ignored: the reply fails with them.
void ZDownItem::SslErrors(QNetworkReply*, const QList<QSslError>&) {}

QString ZDownItem::CheckURL(QString address) { return address; }

int64_t GetRemoteFileSize(const QString& address) {
  QUrl url(address);
  const HeadResult r = FollowHeads(url);
  if (!IsFileStatus(r.status)) {
    LogProbeFailure(url, r.status);
    return 0;
  }
  qDebug().noquote() << url.toString() << QString::fromUtf8("大小:") << r.length;
  // A file reply without Content-Length gives 0 as well, which StartDownload treats as no usable
  // size.
  return r.length;
}

bool GetFinalUrl(const QString& address, QString& finalUrl) {
  if (GetRemoteFileSize(address) == 0) return false;
  QUrl url(address);
  const HeadResult r = FollowHeads(url);
  if (!IsFileStatus(r.status)) return false;
  // An unlisted type is logged and still accepted. The whole header is compared, so a type
  // followed by a charset counts as unlisted.
  if (!GetMimeTypeList().contains(r.contentType))
    TheLogFile().WriteLog(QString("Final Url has an unlisted type. Url=%1  Type=%2").arg(url.toString(), r.contentType));
  finalUrl = url.toString();
  return true;
}

void InitMimeTypeList() {
  std::call_once(g_MimeOnce, [] {
    g_MimeTypes = QStringList{"audio/x-aiff", "video/x-ms-asf", "video/x-msvideo", "application/octet-stream",
                   "application/x-msdownload", "application/msword", "application/x-gtar",
                   "application/x-gzip", "application/x-iphone", "video/quicktime", "video/x-sgi-movie",
                   "video/mpeg", "application/x-msmediaview", "application/vnd.ms-powerpoint",
                   "application/x-compressed", "application/zip", "application/bin",
                   "application/vnd.android.package-archive"};
  });
}

QStringList GetMimeTypeList() {
  InitMimeTypeList();
  return g_MimeTypes;
}

void ShowInfoBoxLater(const QString& title, const QString& text) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // Widgets belong to the GUI thread, while downloads can fail on a task thread. The strings are
  // captured by value because the caller does not wait for the box.
  QMetaObject::invokeMethod(
      app,
      [title, text] {
        auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
        box->setObjectName("ZDownItemInfoBox");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
      },
      Qt::QueuedConnection);
}

}  // namespace penpanel
