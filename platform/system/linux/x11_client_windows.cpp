#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/system/client_windows.h"

namespace platform {
namespace {

// A list longer than this is cut: no desktop has that many windows.
constexpr uint32_t kMaxClientWindows = 4096;

struct ConnectionCloser {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                       &std::free);
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// The 32-bit values of a property of the given type; nullopt when it is absent.
std::optional<std::vector<uint32_t>> Values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                            xcb_atom_t type, uint32_t max) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, w, property, type, 0, max);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
  const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<uint32_t>(data, data + count);
}

}  // namespace

Result<std::vector<uint32_t>> ListClientWindowPids() {
  Connection c(xcb_connect(nullptr, nullptr));
  if (!c || xcb_connection_has_error(c.get())) return Refusal("no X display to ask for its windows");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
  const xcb_atom_t clientList = Atom(c.get(), "_NET_CLIENT_LIST");
  const xcb_atom_t wmPid = Atom(c.get(), "_NET_WM_PID");
  if (!screen || clientList == XCB_ATOM_NONE) return Refusal("no window manager lists the windows");
  const std::optional<std::vector<uint32_t>> windows =
      Values(c.get(), screen->root, clientList, XCB_ATOM_WINDOW, kMaxClientWindows);
  if (!windows) return Refusal("no window manager lists the windows");
  // Ask for every window first, then collect the answers: one round trip.
  std::vector<xcb_get_property_cookie_t> cookies;
  for (uint32_t w : *windows) cookies.push_back(xcb_get_property(c.get(), 0, w, wmPid, XCB_ATOM_CARDINAL, 0, 1));
  std::vector<uint32_t> pids;
  std::unordered_set<uint32_t> seen;
  for (const xcb_get_property_cookie_t& cookie : cookies) {
    // A window that vanished meanwhile answers with an error: it is left out.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c.get(), cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
      continue;
    const uint32_t pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    if (pid != 0 && seen.insert(pid).second) pids.push_back(pid);
  }
  return pids;
}

}  // namespace platform
