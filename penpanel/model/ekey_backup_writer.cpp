/*
 * Hands save jobs to one worker thread through a single slot, with m_Wake announcing work and
 * m_Idle its end.
 */
#include "penpanel/model/ekey_backup_writer.h"

#include "penpanel/base/app_log.h"
#include "penpanel/model/ekey_store.h"
#include "platform/core/file_io.h"

#include <QString>

namespace penpanel {

EKeyBackupWriter::~EKeyBackupWriter() {
  {
    std::lock_guard lock(m_Lock);
    m_Stop = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
}

void EKeyBackupWriter::Queue(std::string path, std::string text) {
  {
    std::lock_guard lock(m_Lock);
    m_Next = Job{std::move(path), std::move(text)};
    // The thread starts with the first job, so a writer that is never used has none to join.
    if (!m_Thread.joinable()) m_Thread = std::thread([this] { Run(); });
  }
  m_Wake.notify_all();
}

void EKeyBackupWriter::Flush() {
  std::unique_lock lock(m_Lock);
  m_Idle.wait(lock, [this] { return !m_Next && !m_Busy; });
}

void EKeyBackupWriter::Run() {
  std::unique_lock lock(m_Lock);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stop || m_Next; });
    // The stop flag alone does not end the loop: a job still waiting is written first, and the
    // thread leaves once the slot is empty.
    if (!m_Next) return;
    Job job = std::move(*m_Next);
    m_Next.reset();
    m_Busy = true;
    // Queue can fill the slot during the slow disk work. m_Busy stays true meanwhile, so Flush
    // does not take the emptied slot for finished work.
    lock.unlock();
    Write(job);
    lock.lock();
    m_Busy = false;
    m_Idle.notify_all();
  }
}

void EKeyBackupWriter::Write(const Job& job) {
  const std::string backup = job.path + kEKeyBackupSuffix;
  if (auto r = platform::ReplaceFileAtomically(backup, job.text); !r)
    TheLogFile().WriteLog(QStringLiteral("EKeySetting.dt: the copy could not be written: ") +
                          QString::fromStdString(r.error().Text()));
  if (auto r = platform::SyncFile(job.path); !r)
    TheLogFile().WriteLog(QStringLiteral("EKeySetting.dt could not be flushed: ") +
                          QString::fromStdString(r.error().Text()));
}

}  // namespace penpanel
