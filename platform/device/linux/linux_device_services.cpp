/*
 * Ties the separate Linux back ends together behind one device-service object. Nothing found is
 * cached: listing and opening both walk udev afresh, and an open looks for the interface whose
 * path equals the one asked for, then hands its node to hidraw or libusb. A path that no longer
 * matches gives kErrFileNotFound without a log line, while a failed open of a matching HID or USB
 * interface also goes to the problem log. GATT requests pass straight to the BlueZ functions.
 */
#include "platform/device/linux/linux_device_services.h"

#include <mutex>
#include <set>

#include "platform/device/linux/hidraw_device.h"
#include "platform/device/linux/udev_devices.h"
#include "platform/device/linux/usb_handle.h"
#include "platform/device/linux/usb_vendor_device.h"

namespace platform::linuxdev {
namespace {

class LinuxDeviceServices final : public IDeviceServices {
 public:
  LinuxDeviceServices() : m_Notifier(CreateUdevNotifier()) {}

  std::vector<HidInterfaceInfo> EnumHidInterfaces() override {
    std::vector<HidInterfaceInfo> out;
    for (HidrawNode& node : HidrawNodes())
      for (HidInterfaceInfo& info : node.interfaces) out.push_back(std::move(info));
    return out;
  }

  std::unique_ptr<IHidDevice> OpenHid(const std::string& path, HidAccess access, uint32_t* error) override {
    for (const HidrawNode& node : HidrawNodes()) {
      for (const HidInterfaceInfo& info : node.interfaces) {
        if (info.path != path) continue;
        // The path only identifies the interface; the node to open comes from this fresh listing,
        // so a device that came back under another hidraw number is still found.
        Result<std::unique_ptr<IHidDevice>> hid = OpenHidraw(node.devNode, node.usbDevNode, access);
        if (hid) return std::move(hid.value());
        if (error) *error = DeviceErrorOf(hid.error().code);
        Report(hid.error());
        return nullptr;
      }
    }
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  std::vector<std::string> EnumUsbInterfaces() override {
    std::vector<std::string> out;
    for (const VendorUsbInterface& iface : UsbInterfaces()) out.push_back(iface.path);
    return out;
  }

  std::unique_ptr<IUsbDevice> OpenUsb(const std::string& path, uint32_t* error) override {
    for (const VendorUsbInterface& iface : UsbInterfaces()) {
      if (iface.path != path) continue;
      // OpenVendorUsb gets the error pointer itself, so only the not-found case below sets a code
      // here.
      Result<std::unique_ptr<IUsbDevice>> usb = OpenVendorUsb(iface, error);
      if (usb) return std::move(usb.value());
      Report(usb.error());
      return nullptr;
    }
    if (error) *error = kErrFileNotFound;
    return nullptr;
  }

  std::vector<std::string> EnumGattServiceInterfaces(uint16_t serviceShortUuid) override {
    return EnumBluezGattServices(serviceShortUuid);
  }

  std::unique_ptr<IGattService> OpenGattService(const std::string& path, uint32_t* error) override {
    return OpenBluezGattService(path, error);
  }

  IDeviceNotifier& Notifier() override { return *m_Notifier; }

  void SetProblemLog(ProblemLog log) override {
    // Opens may be reporting on other threads, so the log is swapped under the same lock. Failures
    // already logged stay in m_Reported and are not repeated to the new log.
    std::lock_guard<std::mutex> guard(m_ProblemLock);
    m_ProblemLog = std::move(log);
  }

 private:
  // A context per call: libudev objects must not be shared between threads.
  static std::vector<HidrawNode> HidrawNodes() {
    // Without a context the list is empty, so an open then ends as kErrFileNotFound.
    Result<UdevContext> context = UdevContext::Create();
    return context ? EnumHidrawNodes(context.value().get()) : std::vector<HidrawNode>();
  }
  static std::vector<VendorUsbInterface> UsbInterfaces() {
    Result<UdevContext> context = UdevContext::Create();
    return context ? EnumVendorUsbInterfaces(context.value().get()) : std::vector<VendorUsbInterface>();
  }

  // Each failure is logged once: the driver retries opens every second.
  void Report(const SysError& error) {
    std::lock_guard<std::mutex> guard(m_ProblemLock);
    // The log is tested before the insert, so a failure that happens while no log is set is not
    // marked as reported and can still be logged later.
    if (!m_ProblemLog || !m_Reported.insert(error.Text()).second) return;
    // Runs with m_ProblemLock held: the log function must not call SetProblemLog or open devices
    // on this object, or it would deadlock.
    m_ProblemLog(DescribeOpenFailure(error));
  }

  std::unique_ptr<IDeviceNotifier> m_Notifier;
  std::mutex m_ProblemLock;  // guards the two below
  ProblemLog m_ProblemLog;
  std::set<std::string> m_Reported;
};

}  // namespace

std::string DescribeOpenFailure(const SysError& error) {
  std::string line = "device open failed: " + error.Text();
  // Only a permission error gets the advice about the rule; ENOENT, for example, gives just the
  // first part of the line.
  if (error.code == EACCES || error.code == EPERM) {
    line += std::string("; install the suite's udev rule ") + kUdevRuleName +
            " into /etc/udev/rules.d (it gives the user at the seat the tablet's devices and uinput),"
            " run 'udevadm control --reload' and plug the tablet in again";
  }
  return line;
}

std::unique_ptr<IDeviceServices> CreateLinuxDeviceServices() { return std::make_unique<LinuxDeviceServices>(); }

}  // namespace platform::linuxdev
