#pragma once
// Posted string commands: any thread posts a command text with a JSON
// parameter; the main window gets it as message 3005 and hands it, on the
// main thread, to every registered ICmdMsgHandler.
//
// Locks: the handler registry and the stored commands each have their own
// guard; neither is held while a handler runs, and they are never nested.

#include <json/value.h>

#include <cstdint>
#include <string>

#include "platform/window/messages.h"

namespace foundation {

inline constexpr uint32_t kPostedCmdMsg = 3005;

// The command texts that travel this way in Penhost.
inline constexpr const char* kCmdResumeAutomatic = "APM_ResumeAutomatic";  // the main window's timer, on a resume
inline constexpr const char* kCmdPostCmdToCfgWnd = "PostCmdToCfgWnd";      // a notice for the settings application
inline constexpr const char* kCmdRemoveAndReScanDevHID = "RemoveAndReScanDevHID";

// Objects that want every posted command. Constructing one registers it,
// destroying it unregisters it. A class whose OnCmdMsg uses its own members
// should call Unregister(this) first in its destructor, so no dispatch reaches
// a half-destroyed object.
class ICmdMsgHandler {
 public:
  ICmdMsgHandler();
  virtual ~ICmdMsgHandler();
  ICmdMsgHandler(const ICmdMsgHandler&) = delete;
  ICmdMsgHandler& operator=(const ICmdMsgHandler&) = delete;

  virtual void OnCmdMsg(const std::string& cmd, const Json::Value& param) = 0;

  // Nothing for null; a second registration of the same object changes nothing.
  static void Register(ICmdMsgHandler* handler);
  // Once this returns, no dispatch calls `handler` any more: from another thread
  // it waits for a call in progress to end. From inside a dispatch on the
  // dispatching thread it returns at once (a handler may remove others, or
  // itself, while it runs).
  static void Unregister(ICmdMsgHandler* handler);
};

// The first registration wins while its window lives; false for later ones.
bool RegisterPostedCmdTarget(platform::WindowHandle hwnd, uint32_t msg = kPostedCmdMsg);

// Any thread, returns at once. Dropped when no target is registered yet.
void PostCmdMsg(const std::string& cmd, const Json::Value& param);
uint32_t StoreCmdMsg(const std::string& cmd, const Json::Value& param);
// Copies the pair out and forgets it; false when `id` is not stored.
bool TakeCmdMsg(uint32_t id, std::string& cmd, Json::Value& param);
// The target window's handler of message 3005. Returns 0.
int64_t HandlePostedCmdMsg(uint64_t wParam);
// Trims `cmd`; when something is left, every registered handler gets it once,
// in registry order.
void DispatchCmdMsg(const std::string& cmd, const Json::Value& param);

}  // namespace foundation
