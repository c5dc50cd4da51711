#pragma once
// Server end of a simulated tablet: listens on <simDir>/tablets/<id>.sock,
// publishes the description, answers requests through a handler on its own
// thread and pushes input reports and notifications to every stream client.
// Used by tools/tablet-sim; see sim_wire.h for the wire.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/sim/sim_wire.h"

namespace platform::simdev {

class ISimTabletHandler {
 public:
  virtual ~ISimTabletHandler() = default;
  // One request on interface `interfacePath` (op after the hello). Fills
  // `reply` and returns the error value sent with it (0 for success).
  virtual uint32_t OnRequest(const std::string& interfacePath, Op op, const uint8_t* payload, size_t size,
                             std::vector<uint8_t>& reply) = 0;
};

class SimTabletHost {
 public:
  // `handler` must outlive the host; it is called on the host's thread.
  SimTabletHost(std::filesystem::path simDir, SimTabletDesc desc, ISimTabletHandler& handler);
  ~SimTabletHost();  // unplugs
  SimTabletHost(const SimTabletHost&) = delete;
  SimTabletHost& operator=(const SimTabletHost&) = delete;

  // Listens and publishes the description. False when the socket cannot be made.
  bool Plug();
  // Withdraws the description, then drops every connection and stops.
  void Unplug();
  bool Plugged() const { return m_Thread.joinable(); }

  // To every stream client of a HID collection or a vendor USB interface.
  // Returns the number of clients reached.
  int SendInputReport(const uint8_t* report, size_t size);
  // To every stream client of a GATT service.
  int SendGattNotify(uint16_t handle, const uint8_t* value, size_t size);

 private:
  struct Client {
    int fd = -1;
    bool hello = false;
    Channel channel = Channel::kRequests;
    std::string path;
    enum class Kind { kNone, kHid, kUsb, kGatt } kind = Kind::kNone;
  };
  void Run();
  void Accept();
  // False when the client is to be dropped.
  bool Serve(Client& client);
  Client::Kind KindOf(const std::string& path) const;
  int Push(Client::Kind a, Client::Kind b, const std::vector<uint8_t>& frame);

  const std::filesystem::path m_SimDir;
  const SimTabletDesc m_Desc;
  ISimTabletHandler& m_Handler;
  int m_Listen = -1;
  int m_Wake = -1;  // eventfd: stop
  std::mutex m_ClientsLock;  // guards m_Clients; the host thread is the only one that adds or removes
  std::vector<Client> m_Clients;
  std::thread m_Thread;
};

}  // namespace platform::simdev
