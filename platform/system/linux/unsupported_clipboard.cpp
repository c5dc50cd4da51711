#include "platform/system/linux/linux_desktop.h"

#include <cerrno>

namespace platform {
namespace {

// See CreateClipboard: without a window that outlives the call there is no
// selection to own, so the request is refused rather than faked.
class UnsupportedClipboard final : public IClipboard {
 public:
  Result<void> SetText(const std::string&) override { return SysError{ENOTSUP, "set the clipboard"}; }
};

}  // namespace

std::unique_ptr<IClipboard> CreateUnsupportedClipboard() { return std::make_unique<UnsupportedClipboard>(); }

}  // namespace platform
