#include "foundation/share_mem.h"

#include <cerrno>

#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"

namespace foundation {

ZShareMem::ZShareMem() = default;

ZShareMem::~ZShareMem() { Close(); }

bool ZShareMem::OpenLock(const std::string& kernelName, int& error) {
  m_Lock = platform::SlotLock::Open(kernelName, error);
  if (m_Lock) return true;
  m_Section.reset();
  return false;
}

bool ZShareMem::Create(const std::string& kernelName, uint32_t size, int& error, bool& existed) {
  Close();
  m_Section = platform::NamedSection::Create(kernelName, size, error, existed);
  return m_Section && OpenLock(kernelName, error);
}

bool ZShareMem::CreateA(const std::string& kernelName, uint32_t size, int& error, bool& existed) {
  return Create(kernelName, size, error, existed);
}

bool ZShareMem::Open(const std::string& kernelName, int& error) {
  Close();
  m_Section = platform::NamedSection::OpenExisting(kernelName, error);
  return m_Section && OpenLock(kernelName, error);
}

bool ZShareMem::IsCurrent() const { return m_Section && m_Section->IsCurrent(); }

bool ZShareMem::MapView(uint32_t viewSize) { return m_Section && m_Section->MapView(viewSize); }

uint8_t* ZShareMem::View() const { return m_Section ? m_Section->View() : nullptr; }

uint32_t ZShareMem::ViewSize() const { return m_Section ? m_Section->ViewSize() : 0; }

bool ZShareMem::Lock(int* error) {
  if (m_Lock) return m_Lock->Lock(platform::kSlotLockWaitMs, error);
  if (error) *error = EBADF;
  return false;
}

void ZShareMem::Unlock() {
  if (m_Lock) m_Lock->Unlock();
}

void ZShareMem::Close() {
  m_Section.reset();
  m_Lock.reset();
}

}  // namespace foundation
