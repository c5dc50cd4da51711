#include "platform/system/linux/linux_desktop.h"

namespace platform {
namespace {

// See CreateClipboard: without a window that outlives the call there is no
// selection to own, so the request is refused rather than faked.
class UnsupportedClipboard final : public IClipboard {
 public:
  bool SetText(const std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<IClipboard> CreateUnsupportedClipboard() { return std::make_unique<UnsupportedClipboard>(); }

}  // namespace platform
