/*
 * Runs the Bluetooth LE exchange with a tablet in two directions. Open fetches the service and
 * picks its two characteristics, and the link counts as open once both Register calls have
 * subscribed to them. A request is written by the sending thread, which then sleeps until the
 * subscription callback files the matching reply or time runs out. Pen notifications take a
 * separate path, through a queue to the reader. Public calls nest, for instance Open into Close
 * into SendCmd, which is why the command lock is recursive.
 */
#include "penhost/input/ble_link.h"

#include <algorithm>
#include <cstring>

#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "penhost/input/tablet_info.h"
#include "platform/core/clock.h"
#include "platform/device/device_services.h"

namespace penhost::input {

namespace {

constexpr size_t kReplyIndexByte = 1;

}  // namespace

ZBltObj::ZBltObj(platform::IDeviceServices& devices, bool sendCloseCmd)
    : m_Devices(devices), m_bSendCloseCmd(sendCloseCmd) {}

ZBltObj::~ZBltObj() {
  Close();
  m_PenData.Stop();
}

bool ZBltObj::Open(const std::string& path) {
  std::lock_guard guard(m_CmdLock);
  Close();
  uint32_t error = platform::kErrSuccess;
  m_Service = m_Devices.OpenGattService(path, &error);
  if (!m_Service) {
    foundation::LogFile().WriteLog("ZBltObj::GetBLEHandle false!   Path=" + path +
                                   "    Err=" + foundation::GetSystemErrorText(static_cast<int>(error)));
    return false;
  }
  m_PenDataChar = {};
  m_CommandChar = {};
  for (const platform::GattCharacteristic& c : m_Service->GetCharacteristics()) {
    if (c.shortUuid == platform::kGattCharPenData && c.notifiable) m_PenDataChar = c;
    if (c.shortUuid == platform::kGattCharCommand && c.writableWithoutResponse) m_CommandChar = c;
  }
  // Pen data queued before this (re)open belongs to an earlier stroke.
  m_PenData.Stop();
  m_PenData.Reset();
  return true;
}

bool ZBltObj::Close() {
  std::lock_guard guard(m_CmdLock);
  if (m_Service) {
    // Goes out before the subscriptions are dropped, because SendCmd refuses to write without
    // both. It also waits for an answer, so closing a live link can take kBleAnswerMs.
    if (m_bSendCloseCmd) SendCmd(kReqClose);
    m_bOpen.store(false);
    m_CommandEvent.reset();
    m_PenDataEvent.reset();
    m_Service.reset();
  }
  m_bOpen.store(false);
  return true;
}

bool ZBltObj::RegisterPenDataEvent() {
  std::lock_guard guard(m_CmdLock);
  if (!m_Service || m_PenDataChar.shortUuid == 0) return false;
  uint32_t error = platform::kErrSuccess;
  m_PenDataEvent = m_Service->Subscribe(
      m_PenDataChar, [this](const uint8_t* data, size_t size) { OnPenData(data, size); }, &error);
  // Whichever registration succeeds second turns the link open, so the two may run in either
  // order.
  m_bOpen.store(m_PenDataEvent && m_CommandEvent);
  return m_PenDataEvent != nullptr;
}

bool ZBltObj::RegisterCommandEvent() {
  std::lock_guard guard(m_CmdLock);
  if (!m_Service || m_CommandChar.shortUuid == 0) return false;
  uint32_t error = platform::kErrSuccess;
  m_CommandEvent = m_Service->Subscribe(
      m_CommandChar, [this](const uint8_t* data, size_t size) { OnCommandReply(data, size); }, &error);
  m_bOpen.store(m_PenDataEvent && m_CommandEvent);
  return m_CommandEvent != nullptr;
}

bool ZBltObj::IsOpen() const { return !m_bError.load() && m_bOpen.load(); }

bool ZBltObj::IsConnected() {
  std::lock_guard guard(m_CmdLock);
  return m_Service && m_Service->IsConnected();
}

bool ZBltObj::WriteCommand(const uint8_t* data, size_t size, uint32_t* error) {
  return m_Service && m_Service->WriteValue(m_CommandChar, data, size, true, error);
}

bool ZBltObj::SendCmd(int index) {
  std::lock_guard guard(m_CmdLock);
  if (!m_Service || m_bError.load() || !m_PenDataEvent || !m_CommandEvent) return false;
  {
    std::lock_guard replies(m_ReplyLock);
    // Cleared before the write, since the callback may file the answer before the wait begins;
    // clearing later could discard it.
    m_Replies.erase(index);
  }
  // Unset bytes stay zero: request 201 goes out as CD C9 and six zeros.
  uint8_t value[kBleCmdSize] = {kBleCmdMarker, static_cast<uint8_t>(index)};
  uint32_t error = platform::kErrSuccess;
  if (!WriteCommand(value, sizeof value, &error)) {
    char text[128];
    std::snprintf(text, sizeof text, "BluetoothGATTSetCharacteristicValue fail.  cmd=%d     lRet=%ld,  Err=%ld \n",
                  index, -1L, static_cast<long>(error));
    foundation::LogFile().WriteLog(text);
    return false;
  }
  // The device has kBleAnswerMs to answer; an answer ends the wait early.
  std::unique_lock replies(m_ReplyLock);
  // A fixed deadline keeps replies to other requests from stretching the wait: a wake-up after 30
  // ms without the right index leaves 70 ms.
  const uint64_t deadline = platform::Clock().TickMs() + kBleAnswerMs;
  while (m_Replies.find(index) == m_Replies.end()) {
    const uint64_t now = platform::Clock().TickMs();
    if (now >= deadline) break;
    platform::Clock().WaitFor(m_ReplyArrived, replies, static_cast<uint32_t>(deadline - now));
  }
  // True means the command was written, even if no answer came in time; SendCmdGetReply learns of
  // a missing answer from TakeReply.
  return true;
}

bool ZBltObj::TakeReply(int index, uint8_t* buffer, size_t* length) {
  std::lock_guard replies(m_ReplyLock);
  *length = 0;
  auto it = m_Replies.find(index);
  if (it == m_Replies.end()) return false;
  *length = std::min(it->second.size(), kBleReplyBufSize);
  // The entry stays in the map, so the same reply can be read again until a newer one or the next
  // SendCmd for that index displaces it. The buffer must have room for kBleReplyBufSize bytes.
  std::memcpy(buffer, it->second.data(), *length);
  return true;
}

bool ZBltObj::SendCmdGetReply(int index, uint8_t* buffer, size_t* length) {
  std::lock_guard guard(m_CmdLock);
  *length = 0;
  // Holding the command lock across both calls stops another thread from sending the same request
  // and erasing this reply.
  if (!SendCmd(index)) return false;
  return TakeReply(index, buffer, length);
}

// `block` must hold kBleRawWriteSize readable bytes; nothing waits for an answer.
bool ZBltObj::WriteValue(const uint8_t* block) {
  std::lock_guard guard(m_CmdLock);
  if (!IsOpen()) return false;
  uint32_t error = platform::kErrSuccess;
  return WriteCommand(block, kBleRawWriteSize, &error);
}

foundation::ZPtrQueue<ZBleBlock>::PopResult ZBltObj::PopPenData(std::unique_ptr<ZBleBlock>& out) {
  return m_PenData.Pop(out);
}

void ZBltObj::OnPenData(const uint8_t* data, size_t size) {
  if (size == 0) return;
  m_PenData.Push(std::make_unique<ZBleBlock>(data, data + size));
}

void ZBltObj::OnCommandReply(const uint8_t* data, size_t size) {
  if (size <= kReplyIndexByte) return;  // no index byte to file it under
  {
    std::lock_guard replies(m_ReplyLock);
    m_Replies[data[kReplyIndexByte]] = ZBleBlock(data, data + size);
  }
  m_ReplyArrived.notify_all();
}

bool ZBltObj::BLE_GetTabletInfoEx(ZTabletInfo& info) {
  uint8_t reply[kBleReplyBufSize] = {};
  size_t length = 0;
  // The length test also keeps the subtraction below from wrapping: the shortest accepted reply,
  // 19 bytes, leaves 17 of text.
  if (!SendCmdGetReply(kReqRDString, reply, &length) || length < kBleMinRDReply) return false;
  // 8-bit text in the system code page, which is UTF-8 here.
  ParseRDString(std::string_view(reinterpret_cast<const char*>(reply + kBleReplyPayload),
                                 length - kBleReplyPayload),
                info);
  return true;
}

bool ZBltObj::BLE_GetTabletInfo(ZTabletInfo& info) {
  uint8_t reply[kBleReplyBufSize] = {};
  size_t length = 0;
  if (!SendCmdGetReply(kReqInfoBlock, reply, &length) || length < kBleMinInfoReply) return false;
  return ParseInfoBlock(std::span(reply + kBleReplyPayload, length - kBleReplyPayload), info);
}

}  // namespace penhost::input
