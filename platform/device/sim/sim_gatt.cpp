// Simulated GATT service: writes go over the request channel; one thread per
// open service reads the stream channel and plays the Bluetooth stack thread
// that delivers notifications to the subscribers.

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/device/sim/sim_device_services.h"
#include "platform/device/sim/sim_socket.h"

namespace platform::simdev {
namespace {

constexpr uint32_t kStreamPollMs = 500;

// What the stack thread and the subscriptions share; outlives whichever goes first.
struct Subscribers {
  std::mutex lock;  // held while a callback runs, so an ended subscription is never called
  uint64_t next = 1;
  std::map<uint64_t, std::pair<uint16_t, GattNotifyCallback>> callbacks;
};

class SimSubscription final : public IGattSubscription {
 public:
  SimSubscription(std::shared_ptr<Subscribers> subs, uint64_t id) : m_Subs(std::move(subs)), m_Id(id) {}
  ~SimSubscription() override {
    std::lock_guard<std::mutex> guard(m_Subs->lock);
    m_Subs->callbacks.erase(m_Id);
  }

 private:
  std::shared_ptr<Subscribers> m_Subs;
  uint64_t m_Id;
};

class SimGattLink final : public IGattService {
 public:
  SimGattLink(simdev::SimGattService desc, std::unique_ptr<SimSocket> requests,
                 std::unique_ptr<SimSocket> stream)
      : m_Desc(std::move(desc)), m_Requests(std::move(requests)), m_Stream(std::move(stream)),
        m_Subs(std::make_shared<Subscribers>()) {
    m_Thread = std::thread([this] { Run(); });
  }

  ~SimGattLink() override {
    m_Stop = true;
    m_Stream->Cancel();
    m_Thread.join();
  }

  std::vector<GattCharacteristic> GetCharacteristics() override { return m_Desc.characteristics; }

  std::unique_ptr<IGattSubscription> Subscribe(const GattCharacteristic& characteristic,
                                               GattNotifyCallback callback, uint32_t* error) override {
    if (!characteristic.notifiable || !callback || m_Gone) {
      if (error) *error = m_Gone ? kErrDeviceNotConnected : kErrInvalidParameter;
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(m_Subs->lock);
    const uint64_t id = m_Subs->next++;
    m_Subs->callbacks[id] = {characteristic.attributeHandle, std::move(callback)};
    return std::make_unique<SimSubscription>(m_Subs, id);
  }

  bool WriteValue(const GattCharacteristic& characteristic, const uint8_t* data, size_t size,
                  bool withoutResponse, uint32_t* error) override {
    std::vector<uint8_t> frame{static_cast<uint8_t>(Op::kGattWrite)};
    PutU16(frame, characteristic.attributeHandle);
    frame.push_back(withoutResponse ? 1 : 0);
    frame.insert(frame.end(), data, data + size);
    if (frame.size() > kMaxSimFrame) {
      if (error) *error = kErrInvalidParameter;
      return false;
    }
    std::vector<uint8_t> reply;
    return m_Requests->Request(frame, reply, error);
  }

  bool IsConnected() override { return !m_Gone; }

 private:
  void Run() {
    std::vector<uint8_t> frame;
    while (!m_Stop) {
      const IoResult r = m_Stream->Receive(frame, kStreamPollMs);
      if (r.status == IoStatus::kError) {
        m_Gone = true;  // unplugged: no more notifications
        return;
      }
      if (r.status != IoStatus::kOk || frame.size() < 3 ||
          frame[0] != static_cast<uint8_t>(StreamKind::kGattNotify))
        continue;
      const uint16_t handle = GetU16(frame.data() + 1);
      std::lock_guard<std::mutex> guard(m_Subs->lock);
      for (auto& [id, entry] : m_Subs->callbacks)
        if (entry.first == handle) entry.second(frame.data() + 3, frame.size() - 3);
    }
  }

  const simdev::SimGattService m_Desc;
  std::unique_ptr<SimSocket> m_Requests;
  std::unique_ptr<SimSocket> m_Stream;
  std::shared_ptr<Subscribers> m_Subs;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Gone{false};
  std::thread m_Thread;  // last: started once everything above exists
};

}  // namespace

std::unique_ptr<IGattService> OpenSimGatt(const std::filesystem::path& socket,
                                          const simdev::SimGattService& service, uint32_t* error) {
  auto requests = SimSocket::Connect(socket, Channel::kRequests, service.path, error);
  if (!requests) return nullptr;
  auto stream = SimSocket::Connect(socket, Channel::kStream, service.path, error);
  if (!stream) return nullptr;
  return std::make_unique<SimGattLink>(service, std::move(requests), std::move(stream));
}

}  // namespace platform::simdev
