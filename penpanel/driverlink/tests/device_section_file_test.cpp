// A device's section exported to a file of its own and imported back.

#include "foundation/json_helpers.h"
#include "penpanel/driverlink/device_section_file.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/vk_list_store.h"

#include <fstream>
#include <iterator>

namespace penpanel {
namespace {

namespace fs = std::filesystem;
using testing::DataDirPath;
using testing::LinkTest;

class DeviceSectionFile : public LinkTest {
 protected:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(DeviceSectionFile, ExportAndImportOfOneDevice) {
  const fs::path out = DataDirPath() / "dev07.cfg";
  ASSERT_TRUE(ExportDeviceSection("NORVI_DEV07", QString::fromStdString(out.string())));
  std::string text = Read(out);
  ASSERT_EQ(text.back(), '\0');
  text.pop_back();
  Json::Value file;
  ASSERT_TRUE(foundation::json::Parse(text, file));
  EXPECT_TRUE(file.isMember("VKList"));
  EXPECT_EQ(file["RDCode"].asString(), "NORVI_DEV07");
  EXPECT_FALSE(ExportDeviceSection("NO_SUCH_MODEL", QString::fromStdString(out.string())));

  const auto write = [&](const std::string& body) {
    std::ofstream(out, std::ios::binary) << body;
    return ImportDeviceSection("NORVI_DEV07", QString::fromStdString(out.string()));
  };
  const Json::Value before = *DeviceSection("NORVI_DEV07");
  EXPECT_FALSE(write(R"({"RDCode":"NORVI_DEV06","EKeyCfg":{}})").ok);
  EXPECT_FALSE(write(R"({"RDCode":"NORVI_DEV07","EKeyCfg":[1]})").ok);
  EXPECT_FALSE(write(R"({"RDCode":7,"EKeyCfg":{}})").ok);
  EXPECT_FALSE(write("not json").ok);
  EXPECT_EQ(*DeviceSection("NORVI_DEV07"), before);

  // Another spelling of the code lands in the device's own section; programs it would run are listed.
  const ImportResult r = write(R"({"RDCode":" norvi_dev07 ","VKList":null,"EKeyCfg":{"Brightness":5,
    "KeyGroup":{"0":{"HKeys":{"key0":{"EKFunc":8,"AppPath":"/usr/bin/xterm"}}}},
    "PenKeys":{"key1":{"EKFunc":64,"PluginAppPath":"/opt/p/p"}}}})");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ((*DeviceSection("NORVI_DEV07"))["Brightness"].asInt(), 5);
  EXPECT_FALSE(DeviceSection(" norvi_dev07 "));
  EXPECT_EQ(r.programs, (QStringList{"/usr/bin/xterm", "/opt/p/p"}));
  EXPECT_EQ(GetVKeyBoardList("NORVI_DEV07").size(), 0u);
}

}  // namespace
}  // namespace penpanel
