#pragma once
// Values stored under fresh ids (1, 2, 3, ... never reused within a run),
// guarded by one mutex. The command bus keeps its pending posts in one.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace penpanel {

template <class T>
class LockedIdMap {
 public:
  LockedIdMap() = default;
  LockedIdMap(const LockedIdMap&) = delete;
  LockedIdMap& operator=(const LockedIdMap&) = delete;
  ~LockedIdMap() {
    std::lock_guard lock(m_Mutex);
    m_Items.clear();
  }

  uint32_t Add(T value) {
    std::lock_guard lock(m_Mutex);
    ++m_Counter;
    m_Items.emplace(m_Counter, std::move(value));
    return m_Counter;
  }

  // Copies the value out and erases it; nullopt when the id is not stored.
  std::optional<T> Take(uint32_t id) {
    std::lock_guard lock(m_Mutex);
    auto it = m_Items.find(id);
    if (it == m_Items.end()) return std::nullopt;
    std::optional<T> out(std::move(it->second));
    m_Items.erase(it);
    return out;
  }

  // True when some stored value satisfies `pred`, looked for in id order.
  template <class Pred>
  bool Any(Pred pred) const {
    std::lock_guard lock(m_Mutex);
    for (const auto& [id, v] : m_Items) {
      if (pred(v)) return true;
    }
    return false;
  }

  // Erases every value that satisfies `pred`; returns how many went.
  template <class Pred>
  int RemoveIf(Pred pred) {
    std::lock_guard lock(m_Mutex);
    int n = 0;
    for (auto it = m_Items.begin(); it != m_Items.end();) {
      if (pred(it->second)) {
        it = m_Items.erase(it);
        ++n;
      } else {
        ++it;
      }
    }
    return n;
  }

  size_t Size() const {
    std::lock_guard lock(m_Mutex);
    return m_Items.size();
  }

 private:
  mutable std::mutex m_Mutex;
  std::map<uint32_t, T> m_Items;
  uint32_t m_Counter = 0;
};

}  // namespace penpanel
