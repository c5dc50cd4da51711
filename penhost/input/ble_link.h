#pragma once
// ZBltObj: the link to a tablet over Bluetooth LE, on the vendor GATT service
// 0xFFE0. The pen-data characteristic fills a queue of notifications that the
// connection reads; the command characteristic carries string requests and
// their replies, which are kept per request index.
//
// Locks: the command lock serialises request-and-reply exchanges and raw
// writes; the reply store and the pen-data queue each have their own guard,
// taken inside it and never together.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/work_thread.h"
#include "platform/device/gatt_device.h"

namespace platform {
class IDeviceServices;
}

namespace penhost::input {

struct ZTabletInfo;

inline constexpr uint8_t kBleCmdMarker = 0xCD;
inline constexpr size_t kBleCmdSize = 8;
inline constexpr uint32_t kBleAnswerMs = 100;  // the time the device has to answer
inline constexpr size_t kBleReplyBufSize = 128;
inline constexpr size_t kBleRawWriteSize = 64;
inline constexpr int kReqInfoBlock = 200;
inline constexpr int kReqRDString = 201;
inline constexpr int kReqClose = 205;
inline constexpr size_t kBleMinRDReply = 19;
inline constexpr size_t kBleMinInfoReply = 18;
inline constexpr size_t kBleReplyPayload = 2;  // byte 0 and the request index come first

using ZBleBlock = std::vector<uint8_t>;

class ZBltObj {
 public:
  ZBltObj(platform::IDeviceServices& devices, bool sendCloseCmd);
  ~ZBltObj();
  ZBltObj(const ZBltObj&) = delete;
  ZBltObj& operator=(const ZBltObj&) = delete;

  bool Open(const std::string& path);
  bool Close();
  bool RegisterPenDataEvent();
  bool RegisterCommandEvent();
  bool IsOpen() const;
  // False once the device went away under the open service (it must be opened again).
  bool IsConnected();

  void SetError(bool error) { m_bError.store(error); }

  // Writes request `index`, then gives the device up to kBleAnswerMs to
  // answer. The reply stored for `index` before is dropped first, so only
  // the answer to this request is found afterwards.
  bool SendCmd(int index);
  // SendCmd and the reply to it (at most kBleReplyBufSize bytes), under the
  // command lock. False when the write failed or no reply came.
  bool SendCmdGetReply(int index, uint8_t* buffer, size_t* length);
  // The reply stored for `index`; false when there is none.
  bool TakeReply(int index, uint8_t* buffer, size_t* length);
  // A raw 64-byte block to the command characteristic, under the command lock.
  bool WriteValue(const uint8_t* block);

  // One pen-data notification, waiting up to the queue's time-out.
  foundation::ZPtrQueue<ZBleBlock>::PopResult PopPenData(std::unique_ptr<ZBleBlock>& out);

  bool BLE_GetTabletInfoEx(ZTabletInfo& info);
  bool BLE_GetTabletInfo(ZTabletInfo& info);

 private:
  void OnPenData(const uint8_t* data, size_t size);
  void OnCommandReply(const uint8_t* data, size_t size);
  bool WriteCommand(const uint8_t* data, size_t size, uint32_t* error);

  platform::IDeviceServices& m_Devices;
  const bool m_bSendCloseCmd;
  std::atomic<bool> m_bError{false};

  std::recursive_mutex m_CmdLock;  // serialises exchanges; also guards the service and subscriptions below
  std::unique_ptr<platform::IGattService> m_Service;
  platform::GattCharacteristic m_PenDataChar;
  platform::GattCharacteristic m_CommandChar;
  std::unique_ptr<platform::IGattSubscription> m_PenDataEvent;
  std::unique_ptr<platform::IGattSubscription> m_CommandEvent;
  std::atomic<bool> m_bOpen{false};

  foundation::ZPtrQueue<ZBleBlock> m_PenData;

  std::mutex m_ReplyLock;  // guards m_Replies
  std::condition_variable m_ReplyArrived;
  std::map<int, ZBleBlock> m_Replies;
};

}  // namespace penhost::input
