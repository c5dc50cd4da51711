#include "platform/device/linux/linux_device_services.h"

#include "platform/device/linux/hidraw_device.h"
#include "platform/device/linux/sysfs_hid.h"

namespace platform::linuxdev {
namespace {

class LinuxDeviceServices final : public IDeviceServices {
 public:
  LinuxDeviceServices(std::filesystem::path sysRoot, std::filesystem::path devRoot)
      : m_SysRoot(std::move(sysRoot)), m_DevRoot(std::move(devRoot)),
        m_Notifier(CreateUeventNotifier(m_SysRoot, m_DevRoot)) {}

  std::vector<HidInterfaceInfo> EnumHidInterfaces() override {
    std::vector<HidInterfaceInfo> out;
    for (HidrawNode& node : EnumHidrawNodes(m_SysRoot, m_DevRoot))
      for (HidInterfaceInfo& info : node.interfaces) out.push_back(std::move(info));
    return out;
  }

  std::unique_ptr<IHidDevice> OpenHid(const std::string& path, HidAccess access, uint32_t* error) override {
    for (const HidrawNode& node : EnumHidrawNodes(m_SysRoot, m_DevRoot)) {
      for (const HidInterfaceInfo& info : node.interfaces) {
        if (info.path != path) continue;
        const std::filesystem::path usbNode =
            node.usbDevice.empty() ? std::filesystem::path() : UsbDevNodeOf(node.usbDevice, m_DevRoot);
        return OpenHidraw(node.devNode, usbNode, access, error);
      }
    }
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  std::vector<std::string> EnumUsbInterfaces() override {
    std::vector<std::string> out;
    for (const VendorUsbInterface& iface : EnumVendorUsbInterfaces(m_SysRoot, m_DevRoot)) out.push_back(iface.path);
    return out;
  }

  std::unique_ptr<IUsbDevice> OpenUsb(const std::string& path, uint32_t* error) override {
    return OpenVendorUsb(m_SysRoot, m_DevRoot, path, error);
  }

  std::vector<std::string> EnumGattServiceInterfaces(uint16_t serviceShortUuid) override {
    return EnumBluezGattServices(serviceShortUuid);
  }

  std::unique_ptr<IGattService> OpenGattService(const std::string& path, uint32_t* error) override {
    return OpenBluezGattService(path, error);
  }

  IDeviceNotifier& Notifier() override { return *m_Notifier; }

 private:
  const std::filesystem::path m_SysRoot;
  const std::filesystem::path m_DevRoot;
  std::unique_ptr<IDeviceNotifier> m_Notifier;
};

}  // namespace

std::unique_ptr<IDeviceServices> CreateLinuxDeviceServices(const std::filesystem::path& sysRoot,
                                                           const std::filesystem::path& devRoot) {
  return std::make_unique<LinuxDeviceServices>(sysRoot, devRoot);
}

}  // namespace platform::linuxdev
