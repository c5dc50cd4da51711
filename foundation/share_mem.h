#pragma once
// ZShareMem: one opened named section with the slot lock that goes with it,
// the view mapped on first use. The owner creates the section (taking its
// owner lock, so the section exists exactly while this object lives); other
// processes open an existing one only.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class NamedSection;
class SlotLock;
}  // namespace platform

namespace foundation {

class ZShareMem {
 public:
  ZShareMem();
  ~ZShareMem();
  ZShareMem(const ZShareMem&) = delete;
  ZShareMem& operator=(const ZShareMem&) = delete;

  // The owner's side: the section at `size` and its slot lock. False with
  // `error` (a system code); `existed` when a live owner holds the name.
  bool Create(const std::string& kernelName, uint32_t size, int& error, bool& existed);
  // The same for an 8-bit name (names are UTF-8 bytes here, so it is Create).
  bool CreateA(const std::string& kernelName, uint32_t size, int& error, bool& existed);
  // Another process's section and its slot lock; creates no section.
  bool Open(const std::string& kernelName, int& error);

  // True while the section's name still leads to the section opened here.
  bool IsCurrent() const;

  // Maps `viewSize` bytes; false when the section is smaller or not open.
  bool MapView(uint32_t viewSize);
  uint8_t* View() const;
  uint32_t ViewSize() const;

  // The slot lock: waits up to platform::kSlotLockWaitMs; false when it was
  // not had (`error` ETIMEDOUT: a peer holds it) or cannot be taken.
  bool Lock(int* error = nullptr);
  void Unlock();

  // Unmaps the view and closes the section and the lock.
  void Close();

 private:
  bool OpenLock(const std::string& kernelName, int& error);

  std::unique_ptr<platform::SlotLock> m_Lock;
  std::unique_ptr<platform::NamedSection> m_Section;
};

}  // namespace foundation
