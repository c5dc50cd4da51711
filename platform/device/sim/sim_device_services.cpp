#include "platform/device/sim/sim_device_services.h"

#include <algorithm>

#include "platform/core/file_io.h"
#include "platform/device/sim/sim_socket.h"

namespace platform::simdev {
namespace {

class SimDeviceServices final : public IDeviceServices {
 public:
  explicit SimDeviceServices(std::filesystem::path simDir)
      : m_SimDir(std::move(simDir)), m_Notifier(CreateSimNotifier(m_SimDir)) {}

  std::vector<HidInterfaceInfo> EnumHidInterfaces() override {
    std::vector<HidInterfaceInfo> out;
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir)) {
      for (const SimHidCollection& c : d.hid) {
        HidInterfaceInfo info;
        info.path = c.path;
        info.vendorId = d.vendorId;
        info.productId = d.productId;
        info.interfaceNumber = c.interfaceNumber;
        info.collection = c.collection;
        info.usagePage = c.usagePage;
        info.usage = c.usage;
        info.bluetoothLe = c.bluetoothLe;
        info.parentDeviceId = c.parentDeviceId;
        out.push_back(std::move(info));
      }
    }
    return out;
  }

  std::unique_ptr<IHidDevice> OpenHid(const std::string& path, HidAccess access, uint32_t* error) override {
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir))
      for (const SimHidCollection& c : d.hid)
        if (c.path == path) return OpenSimHid(SocketPathOf(m_SimDir, d.id), path, access, error);
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  std::vector<std::string> EnumUsbInterfaces() override {
    std::vector<std::string> out;
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir))
      for (const SimUsbInterface& u : d.usb) out.push_back(u.path);
    return out;
  }

  std::unique_ptr<IUsbDevice> OpenUsb(const std::string& path, uint32_t* error) override {
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir))
      for (const SimUsbInterface& u : d.usb)
        if (u.path == path) return OpenSimUsb(SocketPathOf(m_SimDir, d.id), u, error);
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  std::vector<std::string> EnumGattServiceInterfaces(uint16_t serviceShortUuid) override {
    std::vector<std::string> out;
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir))
      for (const SimGattService& g : d.gatt)
        if (g.service == serviceShortUuid) out.push_back(g.path);
    return out;
  }

  std::unique_ptr<IGattService> OpenGattService(const std::string& path, uint32_t* error) override {
    for (const SimTabletDesc& d : ListSimTablets(m_SimDir))
      for (const SimGattService& g : d.gatt)
        if (g.path == path) return OpenSimGatt(SocketPathOf(m_SimDir, d.id), g, error);
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  IDeviceNotifier& Notifier() override { return *m_Notifier; }

 private:
  const std::filesystem::path m_SimDir;
  std::unique_ptr<IDeviceNotifier> m_Notifier;
};

}  // namespace

std::vector<SimTabletDesc> ListSimTablets(const std::filesystem::path& simDir) {
  std::vector<SimTabletDesc> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(TabletsDir(simDir), ec)) {
    if (entry.path().extension() != ".json") continue;
    const std::optional<std::string> text = ReadWholeFile(entry.path());
    SimTabletDesc desc;
    if (!text || !DescFromJson(*text, desc) || desc.id != entry.path().stem().string()) continue;
    if (!SimSocket::Probe(SocketPathOf(simDir, desc.id))) continue;
    out.push_back(std::move(desc));
  }
  std::sort(out.begin(), out.end(), [](const SimTabletDesc& a, const SimTabletDesc& b) { return a.id < b.id; });
  return out;
}

std::unique_ptr<IDeviceServices> CreateSimDeviceServices(const std::filesystem::path& simDir) {
  return std::make_unique<SimDeviceServices>(simDir);
}

}  // namespace platform::simdev
