// IUsbDevice on usbfs: the vendor interface claimed on the device node, the
// device descriptor from sysfs, pipes from the interface's endpoints.

#include <cstring>

#include "platform/core/file_io.h"
#include "platform/device/linux/linux_device_services.h"
#include "platform/device/linux/sysfs_hid.h"
#include "platform/device/linux/usbfs.h"

namespace platform::linuxdev {
namespace {

class UsbfsDevice final : public IUsbDevice {
 public:
  UsbfsDevice(VendorUsbInterface iface, std::unique_ptr<Usbfs> usb)
      : m_Iface(std::move(iface)), m_Usb(std::move(usb)) {}

  bool GetDeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out, uint32_t* error) override {
    // sysfs keeps the descriptors the kernel read at enumeration: no bus traffic.
    const std::optional<std::string> raw = ReadWholeFile(m_Iface.usbDevice / "descriptors", 64 * 1024);
    if (!raw || raw->size() < kUsbDeviceDescriptorSize) {
      if (error) *error = kErrDeviceNotConnected;
      return false;
    }
    std::memcpy(out.data(), raw->data(), kUsbDeviceDescriptorSize);
    return true;
  }

  bool ControlTransferIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred,
                         uint32_t* error) override {
    return m_Usb->ControlIn(setup, buffer, size, transferred, error);
  }

  bool QueryPipe(uint8_t altSetting, uint8_t pipeIndex, UsbPipeInfo& info) override {
    if (altSetting != 0 || pipeIndex >= m_Iface.pipes.size()) return false;
    info = m_Iface.pipes[pipeIndex];
    return true;
  }

  IoResult ReadPipe(uint8_t pipeId, uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
    for (const UsbPipeInfo& pipe : m_Iface.pipes)
      if (pipe.pipeId == pipeId && (pipeId & 0x80))
        return m_Usb->ReadEndpoint(pipeId, pipe.pipeType == UsbPipeType::kInterrupt, buffer, size, timeoutMs);
    return {IoStatus::kError, 0, kErrInvalidParameter};
  }

  void AbortPipe(uint8_t) override { m_Usb->Cancel(); }

 private:
  const VendorUsbInterface m_Iface;
  std::unique_ptr<Usbfs> m_Usb;
};

}  // namespace

std::unique_ptr<IUsbDevice> OpenVendorUsb(const std::filesystem::path& sysRoot, const std::filesystem::path& devRoot,
                                          const std::string& path, uint32_t* error) {
  for (VendorUsbInterface& iface : EnumVendorUsbInterfaces(sysRoot, devRoot)) {
    if (iface.path != path) continue;
    std::unique_ptr<Usbfs> usb = Usbfs::Open(iface.devNode, error);
    if (!usb || !usb->ClaimInterface(iface.interfaceNumber, error)) return nullptr;
    return std::make_unique<UsbfsDevice>(std::move(iface), std::move(usb));
  }
  if (error) *error = kErrFileNotFound;
  return nullptr;
}

}  // namespace platform::linuxdev
