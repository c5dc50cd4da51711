#include "platform/device/linux/bluez_qt_thread.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <clocale>
#include <string>

namespace platform::linuxdev {
namespace {

int g_Argc = 1;
char g_ArgName[] = "pensuite-bluez";
char* g_Argv[] = {g_ArgName, nullptr};

}  // namespace

std::shared_ptr<BluezQtThread> BluezQtThread::Instance() {
  // Qt's own process-wide objects (the application data, the D-Bus
  // connection manager) are made before this static is, so that at exit the
  // thread stops while they still exist.
  static const std::shared_ptr<BluezQtThread> instance = [] {
    std::shared_ptr<BluezQtThread> made(new BluezQtThread());
    const QDBusConnection none(QStringLiteral("pensuite-bluez-none"));  // makes the connection manager
    (void)none;
    return made;
  }();
  return instance;
}

BluezQtThread::BluezQtThread() {
  m_Thread = std::thread([this] { Run(); });
  m_Id = m_Thread.get_id();
  std::unique_lock<std::mutex> guard(m_Lock);
  m_Ready.wait(guard, [this] { return m_Loop != nullptr; });
}

BluezQtThread::~BluezQtThread() {
  QEventLoop* loop = m_Loop;
  QMetaObject::invokeMethod(loop, [loop] { loop->quit(); }, Qt::QueuedConnection);
  if (IsCurrent())
    m_Thread.detach();  // the last holder let go on the thread itself; it ends on its own
  else
    m_Thread.join();
}

void BluezQtThread::RunBlocking(const std::function<void()>& fn) {
  if (IsCurrent()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(m_Loop, fn, Qt::BlockingQueuedConnection);
}

void BluezQtThread::Run() {
  // Without an application object Qt delivers no signals. A process that is
  // not a Qt program gets one here; it must not change the C locale the rest
  // of the process formats numbers with.
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) {
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    app = std::make_unique<QCoreApplication>(g_Argc, g_Argv);
    std::setlocale(LC_ALL, locale.c_str());
  }
  QEventLoop loop;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Loop = &loop;
  }
  m_Ready.notify_all();
  loop.exec();
}

}  // namespace platform::linuxdev
