#pragma once
// A named shared-memory section of the suite, kernel name K:
//   <runtime>/sections/K        the section, created by its owner at full size, mapped shared, mode 0600;
//   <runtime>/sections/K.owner  the owner holds an exclusive flock on it for its whole life.
// K exists exactly while that lock is held (and the owner has put the section
// in place), so a section whose owner died (crash, SIGKILL, _exit) is gone at
// once. A probe tests the lock and creates nothing; other processes open the
// section file only when it exists; a new owner builds the section aside,
// takes the lock, and only then renames the section over any stale one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/ipc/unique_fd.h"

namespace platform {

class NamedSection {
 public:
  ~NamedSection();  // unmaps; the owner also removes the section and drops its lock
  NamedSection(const NamedSection&) = delete;
  NamedSection& operator=(const NamedSection&) = delete;

  // The owner's side. Null on failure with `error` (an errno value);
  // `existed` is set when a live owner holds K already.
  static std::unique_ptr<NamedSection> Create(const std::string& kernelName, uint32_t size,
                                              int& error, bool& existed);
  // Another process's section; never creates one.
  static std::unique_ptr<NamedSection> OpenExisting(const std::string& kernelName, int& error);

  // Maps the first `viewSize` bytes read-write. The size is checked against
  // the section first: mmap itself would accept a larger view and fault on
  // touch. Once mapped, further calls succeed for any size within the view.
  bool MapView(uint32_t viewSize);
  uint8_t* View() const { return m_View; }
  uint32_t ViewSize() const { return m_ViewSize; }
  bool IsOwner() const { return m_OwnerLock.Valid(); }
  // True while the name still leads to this section (an owner that came
  // after a dead one has built a new file under it).
  bool IsCurrent() const;

 private:
  NamedSection(std::filesystem::path path, UniqueFd section, UniqueFd ownerLock);

  std::filesystem::path m_Path;
  UniqueFd m_Section;
  UniqueFd m_OwnerLock;  // valid only on the owner's side
  uint8_t* m_View = nullptr;
  uint32_t m_ViewSize = 0;
  // The file opened, told from a newer one under the same name.
  uint64_t m_Dev = 0;
  uint64_t m_Ino = 0;
};

// The folder of the runtime folder that holds each section K with its
// owner lock K.owner and its doorbell K.bell.
inline constexpr const char* kSectionDir = "sections";

// True while a live owner holds K. Creates no file and no folder.
bool SectionExists(const std::string& kernelName);

// K's owner lock opened once and tested again and again: a sender that keeps
// a peer's section open probes it without opening anything.
class SectionProbe {
 public:
  // Fails when K has no owner file (never had an owner) or it is not ours.
  static Result<std::unique_ptr<SectionProbe>> Open(const std::string& kernelName);
  // True while an owner holds K's lock. Whether the section under the name is
  // the one a sender holds is NamedSection::IsCurrent.
  bool OwnerAlive() const;

 private:
  explicit SectionProbe(UniqueFd owner) : m_Owner(std::move(owner)) {}
  UniqueFd m_Owner;
};

}  // namespace platform
