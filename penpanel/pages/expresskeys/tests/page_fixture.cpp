/*
 * Plays the receiving end of the driver mail for page tests: SetUp puts a mailbox under the
 * driver's mail name, code under test posts into it, and Frames empties it one mail at a time.
 * Frames and Cmds drain the same slot, so a command read by one is gone for the other. The store
 * helpers work on the file on disk rather than the loaded store, which lets a test compare what
 * was really saved.
 */
#include "penpanel/pages/expresskeys/tests/page_fixture.h"

#include "foundation/json_helpers.h"
#include "penpanel/app/app_services.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/color_table.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/widgets/skin_lookup.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"
#include "protocol/mailboxes.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace penpanel::testing {

namespace fs = std::filesystem;

// Section and lock use the same formatted name, the one derived from kDefaultDriverMail, so a
// sender addressing that mail lands here.
struct PageTest::Mailbox {
  std::unique_ptr<platform::NamedSection> section;
  std::unique_ptr<platform::SlotLock> lock;

  Mailbox() {
    const std::string kernel = platform::mail::FormatMailName(protocol::kDefaultDriverMail);
    int error = 0;
    bool existed = false;
    section = platform::NamedSection::Create(kernel, protocol::kDriverMailSize, error, existed);
    EXPECT_TRUE(section && section->MapView(protocol::kDriverMailSize));
    lock = platform::SlotLock::Open(kernel, error);
  }

  // Returns null when no mail waits. The payload is parsed before Clear because Peek hands out a
  // pointer, not a copy, and the guard keeps the slot locked throughout.
  Json::Value Take() {
    platform::SlotLockGuard guard(*lock);
    platform::mail::MailSlot slot(section->View(), section->ViewSize());
    int32_t value = 0;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    if (slot.Peek(value, payload, length) != platform::mail::MailSlot::ReadResult::kMail) return {};
    Json::Value out;
    foundation::json::Parse(std::string(reinterpret_cast<const char*>(payload), length), out);
    slot.Clear();
    return out;
  }
};

PageTest::PageTest() = default;
// Defaulted here because the header only forward-declares Mailbox, and unique_ptr needs the
// complete type to delete it.
PageTest::~PageTest() = default;

void PageTest::SetUp() {
  AppTest::SetUp();
  m_Penhost = std::make_unique<Mailbox>();
  // Created with their owner now, so that tests can later call GetInstance() without arguments.
  ZKeySettingPage::GetInstance(m_Desktop, StandInOwner());
  ZDialSettingPage::GetInstance(StandInOwner());
  PumpEvents();
  // Messages sent during set-up must not count in a test's m_Bus->Count checks.
  m_Bus->records.clear();
}

void PageTest::TearDown() {
  PumpEvents();
  // The proxy's stop command goes while the stand-in mailbox is there.
  App().EndDriverLink();
  m_Penhost.reset();
  AppTest::TearDown();
}

// `extra` is bare members without braces, such as "hbtnNum":8. The four fixed members are assigned
// after parsing, so they win over the same names in `extra`.
DeviceInfo PageTest::Plug(const QString& uuid, const QString& model, bool current, const std::string& extra) {
  Json::Value info;
  foundation::json::Parse("{" + extra + "}", info);
  info["UUID"] = uuid.toStdString();
  info["sDevType"] = model.toStdString();
  info["maxX"] = 50800;
  info["maxY"] = 31750;
  GetDriverLink().OnNewDevice(info);
  DeviceInfo dev;
  GetDeviceInfo(uuid, dev);
  if (current) SetCurrentDeviceInfo(dev);
  return dev;
}

std::vector<Json::Value> PageTest::Frames() {
  std::vector<Json::Value> out;
  // Ends after two empty reads for which FlushSends(0) also returned true. Taking a mail frees the
  // slot, so sends still queued can follow on the next round.
  for (int idle = 0; idle < 2;) {
    PumpEvents();
    const Json::Value m = m_Penhost->Take();
    if (m.isNull()) {
      idle += Services().mail.FlushSends(0) ? 1 : 0;
      continue;
    }
    out.push_back(m);
  }
  return out;
}

std::vector<int> PageTest::Cmds() {
  std::vector<int> out;
  for (const Json::Value& f : Frames()) out.push_back(f["cmd"].asInt());
  return out;
}

std::vector<Json::Value> PageTest::FramesOf(const std::vector<Json::Value>& frames, int cmd) {
  std::vector<Json::Value> out;
  for (const Json::Value& f : frames)
    if (f["cmd"].asInt() == cmd) out.push_back(f);
  return out;
}

// Gives an empty string when the file cannot be opened.
std::string PageTest::StoreBytes() const {
  std::ifstream in(EKeySettingDataPath().toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Json::Value PageTest::StoreJson() const {
  std::string text = StoreBytes();
  if (!text.empty() && text.back() == '\0') text.pop_back();
  Json::Value v;
  foundation::json::Parse(text, v);
  return v;
}

void PageTest::WriteStore(const Json::Value& doc) {
  fs::create_directories(GetDataDir().toStdString());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // store reloads it.
  std::ofstream(EKeySettingDataPath().toStdString(), std::ios::binary) << EKeySettingText(doc);
  ResetEKeyStore();
  ASSERT_TRUE(LoadEKeySetting());
}

// Reads key group "0" whatever group is current; a missing member on the way yields null.
Json::Value PageTest::KeyOf(const Json::Value& doc, const char* model, const char* map, const char* key) {
  return doc[model]["KeyGroup"]["0"][map][key];
}

void PageTest::Shoot(QWidget* widget, const std::string& name) {
  const QString dir = QStringLiteral(PENSUITE_SCREENS_DIR);
  QDir().mkpath(dir);
  EXPECT_TRUE(widget->grab().save(dir + QChar('/') + QString::fromStdString(name) + QStringLiteral(".png")));
}

void PageTest::UseSkin(int skin) {
  // The folder comes first, since Color.json is then looked up through the skin.
  SetSkinFolder(SkinFolderFor(skin));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
}

}  // namespace penpanel::testing
