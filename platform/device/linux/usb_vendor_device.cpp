// IUsbDevice on libusb: the vendor interface claimed on the device node,
// pipes from the interface's endpoint descriptors.

#include "platform/device/linux/usb_vendor_device.h"

namespace platform::linuxdev {
namespace {

class UsbVendorDevice final : public IUsbDevice {
 public:
  UsbVendorDevice(int interfaceNumber, std::unique_ptr<UsbHandle> usb)
      : m_Usb(std::move(usb)), m_Pipes(m_Usb->Pipes(interfaceNumber, 0)) {}

  bool GetDeviceDescriptor(std::array<uint8_t, kUsbDeviceDescriptorSize>& out, uint32_t* error) override {
    return m_Usb->DeviceDescriptor(out, error);
  }

  bool ControlTransferIn(const UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* transferred,
                         uint32_t* error) override {
    return m_Usb->ControlIn(setup, buffer, size, transferred, error);
  }

  bool QueryPipe(uint8_t altSetting, uint8_t pipeIndex, UsbPipeInfo& info) override {
    if (altSetting != 0 || pipeIndex >= m_Pipes.size()) return false;
    info = m_Pipes[pipeIndex];
    return true;
  }

  IoResult ReadPipe(uint8_t pipeId, uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
    for (const UsbPipeInfo& pipe : m_Pipes)
      if (pipe.pipeId == pipeId && (pipeId & 0x80))
        return m_Usb->ReadEndpoint(pipeId, pipe.pipeType == UsbPipeType::kInterrupt, buffer, size, timeoutMs);
    return {IoStatus::kError, 0, kErrInvalidParameter};
  }

  void AbortPipe(uint8_t) override { m_Usb->Cancel(); }

 private:
  std::unique_ptr<UsbHandle> m_Usb;
  const std::vector<UsbPipeInfo> m_Pipes;  // alternate setting 0, as claimed
};

}  // namespace

Result<std::unique_ptr<IUsbDevice>> OpenVendorUsb(const VendorUsbInterface& iface, uint32_t* error) {
  Result<std::unique_ptr<UsbHandle>> usb = UsbHandle::Open(iface.devNode);
  if (!usb) {
    if (error) *error = DeviceErrorOf(usb.error().code);
    return usb.error();
  }
  if (!usb.value()->ClaimInterface(iface.interfaceNumber, error))
    return SysError{EBUSY, "claim interface " + std::to_string(iface.interfaceNumber) + " of " + iface.devNode.string()};
  return std::unique_ptr<IUsbDevice>(std::make_unique<UsbVendorDevice>(iface.interfaceNumber, std::move(usb.value())));
}

}  // namespace platform::linuxdev
