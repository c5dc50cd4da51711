/*
 * Holds the rules behind the settings pop-ups and the guide as free functions that work on their
 * arguments and know no widgets. They convert stored values to slider positions and texts, choose
 * the parts a model shows, name and check backup files, and supply the guide's steps. The step
 * table is the one object kept between calls; it is constant once built.
 */
#include "penpanel/pages/devsettings/dev_settings_logic.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/path_util.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"

#include <algorithm>
#include <cmath>

namespace penpanel {

namespace fj = foundation::json;

// Only the first underscore splits: prefix "V", code "A_B_C" and version "3" give "VB_C_3". A code
// without an underscore is used whole.
QString FirmwareText(const QString& prefix, const QString& rdCodeOrg, const QString& devVer) {
  const int sep = rdCodeOrg.indexOf(QChar('_'));
  const QString rd = sep < 0 ? rdCodeOrg : rdCodeOrg.mid(sep + 1);
  return prefix + rd + QChar('_') + devVer;
}

int MouseSliderFromSpeed(float speed, int minimum, int maximum) {
  // NaN and infinity have no usable rounding, so they count as speed 0 and show at the minimum.
  if (!std::isfinite(speed)) speed = 0;
  const double v = double(maximum - minimum) * double(speed) + minimum;
  // Rounds instead of truncating because 7/300 kept as a float may come back slightly below 7, and
  // truncation would then move the slider to 6.
  return static_cast<int>(std::clamp<double>(std::lround(v), minimum, maximum));
}

float MouseSpeedFromSlider(int value, int minimum, int maximum) {
  // The divisor is at least 1, so an empty range does not divide by zero. The value itself is not
  // clamped.
  return float(value - minimum) / float(std::max(maximum - minimum, 1));
}

QString DormantLabel(int value) {
  static const char* const kLabels[] = {"无", "15mins", "30mins", "1hr", "1.5hr"};
  if (value < 0 || value > 4) return {};
  return QString::fromUtf8(kLabels[value]);
}

DevSettingRows ComputeDevSettingRows(const QString& modelCode, uint32_t caps, const sTabletCfg& cfg) {
  DevSettingRows rows;
  rows.calibration = (caps & kCapMonitor) != 0;
  // Codes are compared exactly, case included, and a code not named here gets both parts. `tilt`
  // is worked out apart from `pen`: NORVI_DEV01 has pen off and tilt on.
  rows.pen = modelCode != QLatin1String("NORVI_DEV01") && modelCode != QLatin1String("NORVI_DEV02");
  rows.tilt = modelCode != QLatin1String("NORVI_DEV03") && modelCode != QLatin1String("NORVI_DEV04") &&
              modelCode != QLatin1String("NORVI_DEV06");
  rows.pressKeyView = cfg.EnablePressKeyView;
  // One flag of the model's configuration switches both modes, so they appear or disappear
  // together.
  rows.gameMode = rows.mouseMode = cfg.mouseModel;
  rows.lcd = cfg.LCD;
  rows.dormant = cfg.Dormant;
  return rows;
}

QString BackupExportPath(const QString& chosen) {
  const QString ext = GetFileExtFromPath(chosen);
  if (ext.isEmpty()) {
    // A name ending in "." keeps one dot.
    return chosen.endsWith(QChar('.')) ? chosen + QStringLiteral("ek") : chosen + QStringLiteral(".ek");
  }
  if (ext.compare(QLatin1String("ek"), Qt::CaseInsensitive) == 0) return chosen;
  // The extension comes without its dot, so cutting its length leaves the dot in place: "a.json"
  // becomes "a." and then "a.ek".
  return chosen.left(chosen.size() - ext.size()) + QStringLiteral("ek");
}

// Stops at the first failed check and writes `why` only then; on success `why` keeps its earlier
// content. The structure is checked before the model, so the code can be read as text by the time
// it is compared.
bool CheckBackupFile(const QByteArray& bytes, const QString& modelCode, QString* why) {
  auto fail = [why](const char* text) {
    if (why) *why = QString::fromUtf8(text);
    return false;
  };
  Json::Value file;
  if (!ParseJsonText(bytes, file, kJsonUtf8) || !file.isObject()) return fail("not a JSON object");
  const Json::Value& rd = fj::Member(file, "RDCode");
  if (!rd.isString()) return fail("no \"RDCode\" text");
  if (!fj::Member(file, "EKeyCfg").isObject()) return fail("no \"EKeyCfg\" object");
  const Json::Value& vk = fj::Member(file, "VKList");
  if (!vk.isNull() && !vk.isArray()) return fail("\"VKList\" is neither a list nor empty");
  const QString fileModel = QString::fromStdString(rd.asString()).trimmed();
  // Without this check a file with a blank "RDCode" would match a blank current model.
  if (modelCode.trimmed().isEmpty()) return fail("no current device");
  if (fileModel.compare(modelCode.trimmed(), Qt::CaseInsensitive) != 0) return fail("another model's file");
  return true;
}

// The guide page depends on this table's form: `next` must equal the `name` of another step or be
// empty, and `lines` needs at least one entry, since the page reads the first without checking.
// The table lives until the program ends, so pointers from FindGuideStep stay valid.
const std::vector<GuideStep>& GuideSteps() {
  static const std::vector<GuideStep> kSteps = {
      {"VKeyboard", "虚拟键盘", "vkboard.gif", {"1 在设置中编辑、选取您的虚拟键盘", "2 在键盘编辑中启用或设置快捷键启用"},
       "ShortKeySetting"},
      {"ShortKeySetting", "快捷键设置", "shortkeysetting.gif", {"1 定义您的快捷键", "2 设置预览当前键值"}, "DevBackup"},
      {"DevBackup", "设备备份", "backup.gif", {"您可以自定义当前设备的设置信息，并且进行导入或备份"}, "AppSetting"},
      {"AppSetting", "应用设置", "appsetting.gif", {"设置软件应用更新，主题，语言，启动热键等相关项"}, "DevSetting"},
      {"DevSetting", "设备设置", "devsetting.gif", {"定义目前设备的使用偏好"}, ""},
  };
  return kSteps;
}

const GuideStep* FindGuideStep(const QString& name) {
  for (const GuideStep& step : GuideSteps())
    if (name == QLatin1String(step.name)) return &step;
  return nullptr;
}

QString GuideGifFolder(const QString& language) {
  if (language == QLatin1String("CN") || language == QLatin1String("TCN")) return QStringLiteral("skin/gif_win/cn/");
  return QStringLiteral("skin/gif_win/en/");
}

// A width of 1000 with line height 20 gives 1000 / 480 + 1 = 3 lines, so 3 * 20 + 10 = 70. Empty
// text still counts as one line, and a width of exactly 480 counts as two.
int GuideDescHeight(int textWidth, int lineHeight, int minHeight, int wrap) {
  return std::max(minHeight, (textWidth / std::max(wrap, 1) + 1) * lineHeight + 10);
}

}  // namespace penpanel
