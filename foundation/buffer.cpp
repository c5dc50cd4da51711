#include "foundation/buffer.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace foundation {

ZBuffer::ZBuffer(const void* data, uint32_t size) {
  if (Alloc(size) && size) std::memcpy(m_Bytes.get(), data, size);
}

ZBuffer::ZBuffer(const ZBuffer& other) : ZBuffer(other.Data(), other.Size()) {}

ZBuffer& ZBuffer::operator=(const ZBuffer& other) {
  if (this != &other) {
    ZBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void ZBuffer::Clear() {
  m_Bytes.reset();
  m_Size = 0;
}

bool ZBuffer::Alloc(uint32_t size) {
  Clear();
  m_Bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size) + 2]());
  if (!m_Bytes) return false;
  m_Size = size;
  return true;
}

bool ZBuffer::LoadFromFile(const std::filesystem::path& path) {
  Clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = false;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size >= 0 && size <= 0x7FFFFFFF && std::fseek(f, 0, SEEK_SET) == 0 &&
        Alloc(static_cast<uint32_t>(size))) {
      ok = std::fread(m_Bytes.get(), 1, m_Size, f) == m_Size;
    }
  }
  std::fclose(f);
  if (!ok) Clear();
  return ok;
}

bool ZBuffer::SaveToFile(const std::filesystem::path& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = m_Size == 0 || std::fwrite(m_Bytes.get(), 1, m_Size, f) == m_Size;
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace foundation
