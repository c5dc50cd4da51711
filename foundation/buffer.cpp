#include "foundation/buffer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/core/file_io.h"

namespace foundation {

namespace {
constexpr uint64_t kMaxFileBytes = 0x7FFFFFFF;  // what a ZBuffer can hold
}  // namespace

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
  // Paths come from peers: a FIFO or a device is refused, never waited for.
  const std::optional<std::string> data = platform::ReadWholeFile(path, kMaxFileBytes);
  if (!data || !Alloc(static_cast<uint32_t>(data->size()))) return false;
  if (!data->empty()) std::memcpy(m_Bytes.get(), data->data(), data->size());
  return true;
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
