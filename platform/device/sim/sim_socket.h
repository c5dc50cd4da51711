#pragma once
// Client end of one connection to a simulated tablet (see sim_wire.h).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/device/device_errors.h"
#include "platform/device/sim/sim_wire.h"

namespace platform::simdev {

class SimSocket {
 public:
  // A tablet that does not answer a request in this time counts as gone, so
  // a hung simulator cannot hang the driver.
  static constexpr uint32_t kRequestTimeoutMs = 2000;

  // Connects and says hello; null with `*error` set (kErrFileNotFound when
  // nothing listens, the tablet's refusal otherwise).
  static std::unique_ptr<SimSocket> Connect(const std::filesystem::path& socket, Channel channel,
                                            const std::string& interfacePath, uint32_t* error);
  // True when a tablet listens on `socket`.
  static bool Probe(const std::filesystem::path& socket);

  ~SimSocket();
  SimSocket(const SimSocket&) = delete;
  SimSocket& operator=(const SimSocket&) = delete;

  // Request channel: sends `frame`, waits for the reply; true when the
  // tablet answered with error 0. `reply` gets the payload.
  bool Request(const std::vector<uint8_t>& frame, std::vector<uint8_t>& reply, uint32_t* error);

  // Stream channel: waits up to `timeoutMs` for one pushed frame.
  IoResult Receive(std::vector<uint8_t>& frame, uint32_t timeoutMs);
  // The same into a fixed buffer: the frame's length is the result's length.
  IoResult Receive(std::span<uint8_t, kMaxSimFrame> frame, uint32_t timeoutMs);
  // Ends a Receive that waits now.
  void Cancel();

 private:
  SimSocket(int fd, int wakeFd);
  int m_Fd;
  int m_WakeFd;  // eventfd that Cancel signals
  std::atomic<bool> m_Waiting{false};
  std::mutex m_RequestLock;  // one request/reply exchange at a time
};

}  // namespace platform::simdev
