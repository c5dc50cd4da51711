// Copied data as Penhost (or a process standing in for it) may send it to
// Penpanel's main window: the acceptance rule, the text taken from the bytes
// and the handler of commands 278, 280, 281 and 0 with the driver link
// behind it. Nothing may crash; the text never reaches past the bytes.

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/identity.h"
#include "fuzz/fuzz_panel_app.h"
#include "penpanel/app/native_msg.h"
#include "penpanel/driverlink/virtual_device.h"

using namespace penpanel;

namespace {
constexpr platform::WindowHandle kMain = 0x1234'00000001;
constexpr uint32_t kPenhostPid = 4242;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartPanelApp("fuzz_panel_copy_data");
  SetMainWndHandle(kMain);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::CopyData copy{foundation::kCopyKindToCfgWnd, static_cast<uint32_t>(size), data, kPenhostPid};
  if (!CopyDataRefusal(kMain, foundation::kSuiteMarker, copy, static_cast<int>(kPenhostPid)).empty() && size > 0)
    std::abort();
  const std::string text = CopyDataText(copy);
  if (text.size() > size) std::abort();
  HandleCopyDataText(text);
  // Bus messages are not delivered here; start each input from an empty device set.
  QCoreApplication::removePostedEvents(nullptr);
  GetDriverLink().OnDevList(Json::Value(Json::objectValue));
  return 0;
}
