#pragma once
// ZBuffer: owned bytes with two zero bytes kept behind the contents, so a
// buffer holding text can be read as a zero-terminated string.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace foundation {

class ZBuffer {
 public:
  ZBuffer() = default;
  ZBuffer(const void* data, uint32_t size);
  ZBuffer(const ZBuffer& other);
  ZBuffer& operator=(const ZBuffer& other);
  ZBuffer(ZBuffer&&) noexcept = default;
  ZBuffer& operator=(ZBuffer&&) noexcept = default;

  void Clear();
  // Frees, then holds `size` zeroed bytes (plus the two terminating zeros).
  // False when the memory cannot be had; the buffer is then empty.
  bool Alloc(uint32_t size);
  bool LoadFromFile(const std::filesystem::path& path);
  bool SaveToFile(const std::filesystem::path& path) const;

  uint8_t* Data() { return m_Bytes.get(); }
  const uint8_t* Data() const { return m_Bytes.get(); }
  uint32_t Size() const { return m_Size; }
  bool Empty() const { return m_Size == 0; }
  std::string_view View() const {
    return {reinterpret_cast<const char*>(m_Bytes.get()), m_Size};
  }
  const char* CStr() const { return m_Bytes ? reinterpret_cast<const char*>(m_Bytes.get()) : ""; }

 private:
  std::unique_ptr<uint8_t[]> m_Bytes;
  uint32_t m_Size = 0;
};

}  // namespace foundation
