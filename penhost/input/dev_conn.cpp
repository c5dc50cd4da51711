/*
 * Keeps one tablet connected and turns what its transport delivers into input reports. ReadReport
 * drives this: it opens the connection on demand, reads from the vendor interface, HID or
 * Bluetooth LE, and on a USB or HID read error sets the error flag, so that the following call
 * closes everything and opens anew. Opening and closing run under m_Lock, while reads work on
 * references copied out of it. Closing therefore also has to cancel or abort a read still running
 * on another thread.
 */
#include "penhost/input/dev_conn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "penhost/input/ble_link.h"
#include "penhost/input/input_report.h"
#include "platform/device/device_services.h"

namespace penhost::input {

using namespace protocol::report;

namespace {

constexpr size_t kMaxPipePacket = 64;
constexpr size_t kDescriptorHeader = 2;

}  // namespace

platform::UsbSetupPacket StringRequestSetup(uint8_t index, uint16_t size) {
  platform::UsbSetupPacket setup;
  setup.requestType = platform::kUsbDirDeviceToHost;
  setup.request = platform::kUsbRequestGetDescriptor;
  // The descriptor type fills the high byte and the index the low one: index 201 gives 0x03C9.
  setup.value = static_cast<uint16_t>(platform::kUsbDescriptorTypeString << 8 | index);
  setup.index = kUsbLangId;
  // The buffer's size, never more: a device may not answer past the buffer.
  setup.length = size;
  return setup;
}

std::span<const uint8_t> StringDescriptorPayload(const uint8_t* raw, size_t received) {
  if (received < kDescriptorHeader) return {};
  // The first byte is the descriptor's own length, header included, and an odd remainder loses its
  // half character: 9 in a 128-byte answer leaves 7, cut to 6.
  size_t length = std::min<size_t>(raw[0], received);
  if (length < kDescriptorHeader) return {};
  length -= kDescriptorHeader;
  return std::span(raw + kDescriptorHeader, length & ~size_t{1});
}

ZDevConn::ZDevConn(platform::IDeviceServices& devices, const ZDevInfo& info, TraceFn trace)
    : m_Devices(devices),
      m_DevInfo(info),
      m_Trace(std::move(trace)),
      m_Link(std::make_unique<ZBltObj>(devices, true)) {}

ZDevConn::~ZDevConn() {
  std::lock_guard guard(m_Lock);
  CloseAll();
}

void ZDevConn::CloseAll() {
  // A reader may hold its own reference, so dropping the handle alone would not end its wait.
  if (m_hHID) m_hHID->Cancel();
  m_hHID.reset();
  m_hHID_SetFeature.reset();
  CloseUsb();
  m_Link->Close();
}

bool ZDevConn::Open() {
  std::lock_guard guard(m_Lock);
  CloseAll();
  bool opened = false;
  switch (m_DevInfo.type) {
    case kConnHid:
      opened = Connect_HID();
      break;
    case kConnWinUsb:
      opened = OpenUsb(m_DevInfo.path);
      break;
    case kConnBle:
      opened = OpenBle(m_DevInfo.path);
      break;
    default:
      break;
  }
  // A fresh connection starts without the failure of the old one.
  if (opened) SetError(false);
  return opened;
}

bool ZDevConn::IsOpen() const {
  std::lock_guard guard(m_Lock);
  return m_Usb || m_Pipe.maximumPacketSize != 0 || m_hHID || m_Link->IsOpen();
}

void ZDevConn::SetError(bool error) {
  m_bError.store(error);
  // The link has its own flag, which makes it report closed and refuse SendCmd, including the
  // close command.
  m_Link->SetError(error);
}

bool ZDevConn::Connect_HID() {
  if (m_DevInfo.path.empty()) return false;
  if (m_Trace) m_Trace("Diver Start Connect_HID");
  uint32_t error = platform::kErrSuccess;
  m_hHID = m_Devices.OpenHid(m_DevInfo.path, platform::HidAccess::kReadWrite, &error);
  if (!m_hHID) {
    char text[64];
    std::snprintf(text, sizeof text, "Diver Connect_HID Failed:%ld", static_cast<long>(error));
    if (m_Trace) m_Trace(text);
    return false;
  }
  // The feature collection is optional: if it fails to open, reports still arrive and only
  // WriteKeypadReport goes without it.
  if (!m_DevInfo.featurePath.empty()) {
    m_hHID_SetFeature = m_Devices.OpenHid(m_DevInfo.featurePath, platform::HidAccess::kWriteOnly, &error);
  }
  if (m_Trace) m_Trace("Diver Connect_HID Success");
  return true;
}

bool ZDevConn::OpenUsb(const std::string& path) {
  if (path.empty()) return false;
  uint32_t error = platform::kErrSuccess;
  m_Usb = m_Devices.OpenUsb(path, &error);
  if (!m_Usb) return false;
  if (!m_Usb->QueryPipe(0, 0, m_Pipe)) {
    CloseUsb();
    return false;
  }
  return true;
}

void ZDevConn::CloseUsb() {
  if (m_Usb) {
    uint8_t reply[kStringBufSize] = {};
    size_t got = 0;
    uint32_t error = platform::kErrSuccess;
    // Sent while the interface is still open, with its answer ignored; the abort then ends a read
    // another thread may have pending on the pipe.
    m_Usb->ControlTransferIn(StringRequestSetup(kReqClose, sizeof reply), reply, sizeof reply, &got, &error);
    m_Usb->AbortPipe(m_Pipe.pipeId);
  }
  m_Usb.reset();
  m_Pipe = {};
}

bool ZDevConn::OpenBle(const std::string& path) {
  if (!m_Link->Open(path)) return false;
  // Registration results are not passed on. If one fails, the link reports closed and the next
  // ReadReport opens it again.
  m_Link->RegisterCommandEvent();
  m_Link->RegisterPenDataEvent();
  return true;
}

bool ZDevConn::ReadReport(uint8_t* buffer, size_t* length) {
  *length = 0;
  if (m_bError.load() || !IsOpen()) {
    if (!Open()) return false;
  }
  if (m_DevInfo.type == kConnBle) return ReadBle(buffer, length);

  std::shared_ptr<platform::IUsbDevice> usb;
  std::shared_ptr<platform::IHidDevice> hid;
  uint8_t pipeId = 0;
  {
    std::lock_guard guard(m_Lock);
    usb = m_Usb;
    hid = m_hHID;
    pipeId = m_Pipe.pipeId;
  }
  platform::IoResult result;
  if (usb) {
    // A whole packet is taken, so a longer one is cut rather than refused.
    uint8_t packet[kMaxPipePacket] = {};
    result = usb->ReadPipe(pipeId, packet, sizeof packet, kReadWaitMs);
    if (result.status == platform::IoStatus::kOk) {
      result.length = std::min(result.length, kUsbReportSize);
      std::memcpy(buffer, packet, result.length);
    }
  } else if (hid) {
    result = hid->Read(buffer, kUsbReportSize, kReadWaitMs);
  } else {
    return false;
  }
  switch (result.status) {
    case platform::IoStatus::kOk:
      *length = result.length;
      return true;
    // A cancelled read counts as quiet rather than failed; otherwise the cancel in CloseAll could
    // mark a freshly opened connection as broken.
    case platform::IoStatus::kTimeout:
    case platform::IoStatus::kCancelled:
      return true;
    case platform::IoStatus::kError:
      break;
  }
  // A device that fails a read is gone or stale: the reopen path (once a
  // second) takes over instead of failing the same read at full speed.
  SetError(true);
  return false;
}

bool ZDevConn::ReadBle(uint8_t* buffer, size_t* length) {
  std::unique_ptr<ZBleBlock> block;
  if (m_Link->PopPenData(block) != foundation::ZPtrQueue<ZBleBlock>::kPopped || !block) return false;
  const size_t size = std::min(block->size(), kBleReportBufSize);
  std::memcpy(m_BleReport, block->data(), size);
  // Only a block of exactly kBleNotifySize bytes is a report; another size is refused without
  // setting the error flag, so the link stays open.
  if (block->size() != kBleNotifySize) return false;
  if (m_BleReport[kBleKindByte] == kBleNoReportMark) return true;
  std::memcpy(buffer, m_BleReport + kBleReportOffset, kMinReportSize);
  // Replaces the first copied byte, so the result starts with kReportId whatever the notification
  // held there.
  buffer[0] = kReportId;
  *length = kMinReportSize;
  return true;
}

bool ZDevConn::GetIndexedString(uint8_t index, uint8_t* buffer) {
  std::shared_ptr<platform::IUsbDevice> usb;
  std::shared_ptr<platform::IHidDevice> hid;
  {
    std::lock_guard guard(m_Lock);
    usb = m_Usb;
    hid = m_hHID;
  }
  uint32_t error = platform::kErrSuccess;
  if (usb) {
    size_t got = 0;
    return usb->ControlTransferIn(StringRequestSetup(index, kStringBufSize), buffer, kStringBufSize, &got,
                                  &error);
  }
  if (hid) return hid->GetIndexedString(index, buffer, kStringBufSize, &error);
  return false;
}

}  // namespace penhost::input
