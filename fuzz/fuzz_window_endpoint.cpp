// What another process can hand a window endpoint: a request frame with its
// copied data, in pieces of any size, and a window entry file of the
// registry. Neither may crash, over-read or accept a frame that breaks the
// wire's rules.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window/endpoint.h"
#include "platform/window/endpoint_files.h"
#include "platform/window/request_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::window_detail;
  if (size < 2) return 0;
  // Byte 0: the piece size the bytes arrive in; then the bytes of the connection.
  const size_t piece = data[0] % 64 + 1;
  const uint8_t* bytes = data + 1;
  const size_t count = size - 1;

  constexpr platform::WindowHandle kTarget = 0x0000'0001'0000'0001;
  RequestReader reader(kTarget);
  size_t at = 0;
  while (at < count && reader.Get() == RequestReader::State::kNeedMore) {
    const size_t n = piece < count - at ? piece : count - at;
    const size_t used = reader.Feed(bytes + at, n);
    if (used > n) __builtin_trap();
    at += used;
    if (used < n) break;  // the rest belongs to no request
  }
  if (reader.Get() == RequestReader::State::kComplete) {
    const RequestFrame& f = reader.Frame();
    if (f.target != kTarget || reader.Bytes().size() != f.cbData) __builtin_trap();
    if (f.cbData > platform::kMaxCopyDataBytes) __builtin_trap();
    if (f.cbData && (f.kind != kFrameSend || f.message != platform::WM_COPYDATA)) __builtin_trap();
  }

  // The same bytes as a window entry: anything decoded must encode and decode again alike.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto entry = DecodeEntry(text)) {
    auto again = DecodeEntry(EncodeEntry(*entry));
    if (!again || again->handle != entry->handle || again->props != entry->props) __builtin_trap();
  }
  return 0;
}
