#pragma once
// The arithmetic and tables of the device settings pop-ups and the guide,
// apart from their widgets.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace penpanel {

struct sTabletCfg;

// "<prefix><RD code after its first "_">_<firmware version>".
QString FirmwareText(const QString& prefix, const QString& rdCodeOrg, const QString& devVer);

// The mouse sensitivity slider (0..300) and the stored speed (0..1): a
// stored speed shows at the nearest position, so every position reads
// back as itself.
inline constexpr int kMouseSliderMin = 0;
inline constexpr int kMouseSliderMax = 300;
int MouseSliderFromSpeed(float speed, int minimum = kMouseSliderMin, int maximum = kMouseSliderMax);
float MouseSpeedFromSlider(int value, int minimum = kMouseSliderMin, int maximum = kMouseSliderMax);

// The sleep time label of slider position 0..4; empty beyond.
QString DormantLabel(int value);

// Which parts of the device settings pop-up a device shows.
struct DevSettingRows {
  bool calibration = false;
  bool pen = false;
  bool tilt = false;
  bool pressKeyView = false;
  bool gameMode = false;
  bool mouseMode = false;
  bool lcd = false;
  bool dormant = false;
  bool Preference() const { return pressKeyView || gameMode || mouseMode || lcd || dormant; }
};
DevSettingRows ComputeDevSettingRows(const QString& modelCode, uint32_t caps, const sTabletCfg& cfg);

// The backup file name for the name the user chose: ".ek" added when the
// name has no extension, put in place of another extension, kept in any case.
QString BackupExportPath(const QString& chosen);

// What a backup file must hold to be imported for `modelCode`; `why` says what is wrong.
bool CheckBackupFile(const QByteArray& bytes, const QString& modelCode, QString* why = nullptr);

// The feature guide's steps, in order.
struct GuideStep {
  const char* name;
  const char* text;
  const char* gif;
  std::vector<const char*> lines;
  const char* next;  // empty on the last step
};
const std::vector<GuideStep>& GuideSteps();
const GuideStep* FindGuideStep(const QString& name);
// The resource folder of the guide's pictures for a language.
QString GuideGifFolder(const QString& language);
// One text line per started `wrap` pixels of text, plus 10, at least `minHeight`.
int GuideDescHeight(int textWidth, int lineHeight, int minHeight, int wrap = 480);

}  // namespace penpanel
