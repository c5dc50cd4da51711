#include "penpanel/driverlink/driver_cmds.h"

#include "foundation/json_util.h"
#include "platform/core/environment.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"
#include "platform/system/process.h"

#include <mutex>

namespace penpanel {
namespace {

struct LinkState {
  std::mutex mutex;  // guards the two values below
  DriverLinkNames names;
  QString currentUuid;
};

LinkState& State() {
  static LinkState state;
  return state;
}

Json::Value Command(int cmd) {
  Json::Value mail(Json::objectValue);
  mail["cmd"] = cmd;
  return mail;
}

void SendServerCmd(int cmd) {
  SendJsonMail(GetDriverLinkNames().serverMail, kServerMailViewSize, Command(cmd));
}

}  // namespace

void SetDriverLinkNames(const DriverLinkNames& names) {
  std::lock_guard lock(State().mutex);
  State().names = names;
}

DriverLinkNames GetDriverLinkNames() {
  std::lock_guard lock(State().mutex);
  return State().names;
}

void SetCurrentDeviceUuid(const QString& uuid) {
  std::lock_guard lock(State().mutex);
  State().currentUuid = uuid;
}

bool SendJsonMail(const std::string& mailName, uint32_t viewSize, const Json::Value& mail) {
  const std::string kernelName = platform::mail::FormatMailName(mailName);
  int error = 0;
  auto section = platform::NamedSection::OpenExisting(kernelName, error);
  if (!section || !section->MapView(viewSize)) {
    return false;
  }
  auto slotLock = platform::SlotLock::Open(kernelName, error);
  if (!slotLock) return false;
  const std::string text = foundation::json::ToCompact(mail);
  platform::SlotLockGuard guard(*slotLock);
  if (!guard.Held()) return false;
  platform::mail::MailSlot slot(section->View(), section->ViewSize());
  return slot.Write(platform::mail::kJsonMailValue, text.data(), static_cast<uint32_t>(text.size())) ==
         platform::mail::MailSlot::WriteResult::kWritten;
}

void SendDriverCmd(int cmd) {
  QString uuid;
  DriverLinkNames names;
  {
    std::lock_guard lock(State().mutex);
    uuid = State().currentUuid;
    names = State().names;
  }
  Json::Value mail = Command(cmd);
  mail["param"]["UUID"] = uuid.toStdString();
  mail["SenderMailName"] = names.cfgAppMail;
  SendJsonMail(names.driverMail, kDriverMailViewSize, mail);
}

bool EnsureServerRunning(bool start) {
  const DriverLinkNames names = GetDriverLinkNames();
  if (!start) {
    SendServerCmd(kCmdServerExit);
    return true;
  }
  if (platform::mail::IsMailExist(names.serverMail)) return true;
  const std::filesystem::path exe =
      names.penfetchPath.empty() ? platform::ExecutableDir() / kPenfetchProgram : names.penfetchPath;
  return platform::SpawnDetached(exe, {}).Started();
}

void EnableServerAdShow(bool on) { SendServerCmd(on ? kCmdServerShowAd : kCmdServerHideAd); }

void EnableServerFeedback(bool on) {
  SendServerCmd(on ? kCmdServerEnableFeedback : kCmdServerDisableFeedback);
}

}  // namespace penpanel
