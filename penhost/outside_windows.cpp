/*
 * Keeps the found window handles, the message number and the injection flag in atomics, so they
 * can be read while a Find call replaces them. The getters return the remembered value without
 * testing whether the window still exists; only the Find functions do that.
 */
#include "penhost/outside_windows.h"

#include <atomic>

#include "foundation/find_wnd.h"
#include "foundation/identity.h"
#include "platform/window/endpoint.h"
#include "platform/window/window.h"

namespace penhost {
namespace {
std::atomic<platform::WindowHandle> g_Companion{0};
std::atomic<uint32_t> g_CompanionMessage{0};
std::atomic<platform::WindowHandle> g_Wheel{0};
std::atomic<bool> g_InjectReady{false};
}  // namespace

void FindCompanionWnd() {
  // A live window costs one check per call; the search and registration run only once it is gone.
  if (platform::IsWindow(g_Companion.load())) return;
  g_Companion = platform::FindWindow(std::string(kCompanionClass), std::string(kCompanionTitle));
  g_CompanionMessage = platform::RegisterWindowMessage(kCompanionMessageName);
}

void FindWheelWnd() {
  if (platform::IsWindow(g_Wheel.load())) return;
  g_Wheel = foundation::FindWndByProp(foundation::kWheelMarker, foundation::kPropWheelAppWnd);
}

platform::WindowHandle CompanionWnd() { return g_Companion.load(); }
uint32_t CompanionMessage() { return g_CompanionMessage.load(); }
platform::WindowHandle WheelWnd() { return g_Wheel.load(); }

bool IsInjectReady() { return g_InjectReady.load(); }
void SetInjectReady(bool ready) { g_InjectReady = ready; }

}  // namespace penhost
