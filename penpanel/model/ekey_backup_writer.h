#pragma once
// The express-key store's copy writer: writes the copy of the last good save
// and flushes the saved file to the disk on a thread of its own, so a save
// holds neither the GUI thread nor the lock for the disk. Only the newest save
// waits; the thread is joined, with that save written, when the writer goes.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace penpanel {

class EKeyBackupWriter {
 public:
  EKeyBackupWriter() = default;
  EKeyBackupWriter(const EKeyBackupWriter&) = delete;
  EKeyBackupWriter& operator=(const EKeyBackupWriter&) = delete;
  ~EKeyBackupWriter();
  // Queues the copy of `text` beside `path` and the flush of `path`, replacing a queued one.
  void Queue(std::string path, std::string text);
  // Returns once every queued save has its copy.
  void Flush();

 private:
  struct Job {
    std::string path;
    std::string text;
  };
  void Run();
  static void Write(const Job& job);

  std::mutex m_Lock;  // guards the members below
  std::condition_variable m_Wake;
  std::condition_variable m_Idle;
  std::optional<Job> m_Next;
  bool m_Busy = false;
  bool m_Stop = false;
  std::thread m_Thread;
};

}  // namespace penpanel
