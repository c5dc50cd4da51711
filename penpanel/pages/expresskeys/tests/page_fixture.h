#pragma once
// The express-key pages' world: the application fixture (offscreen Qt, the
// built packs), an empty user data folder per test with the store loaded
// from the defaults, simulated devices known to the driver link, and a
// mailbox in Penhost's place that receives the commands the pages send.

#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/app/tests/test_services.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <json/value.h>

#include <QString>

class QWidget;

#include <memory>
#include <string>
#include <vector>

namespace penpanel {
struct DeviceInfo;
}

namespace penpanel::testing {

class PageTest : public AppTest {
 public:
  PageTest();
  ~PageTest() override;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a device of `model` known (and current when `current`); `extra` adds members to its information.
  DeviceInfo Plug(const QString& uuid, const QString& model, bool current = true, const std::string& extra = {});
  // The commands sent to Penhost since the last call, as frames.
  std::vector<Json::Value> Frames();
  std::vector<int> Cmds();
  static std::vector<Json::Value> FramesOf(const std::vector<Json::Value>& frames, int cmd);
  // The user's EKeySetting.dt, parsed, and its bytes.
  Json::Value StoreJson() const;
  std::string StoreBytes() const;
  void WriteStore(const Json::Value& doc);
  // A section member of the stored file: doc[model]["KeyGroup"]["0"][map][key].
  static Json::Value KeyOf(const Json::Value& doc, const char* model, const char* map, const char* key);
  // Saves the widget as <build>/screens/<name>.png.
  static void Shoot(QWidget* widget, const std::string& name);
  // Chooses skin 0 (light) or 1 (dark) for widgets built afterwards.
  static void UseSkin(int skin);

 private:
  struct Mailbox;
  std::unique_ptr<Mailbox> m_Penhost;
};

}  // namespace penpanel::testing
