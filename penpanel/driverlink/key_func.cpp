#include "penpanel/driverlink/key_func.h"

#include "penpanel/base/language.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/key_name_table.h"
#include "penpanel/driverlink/vk_list_store.h"

#include <map>

namespace penpanel {
namespace {

// The label at `index` of a table of source texts, translated; empty outside it.
template <size_t N>
QString Label(const char* const (&table)[N], int index) {
  if (index < 0 || static_cast<size_t>(index) >= N) return {};
  return Translate(QString::fromUtf8(table[index]));
}

const char* const kMouseLabels[] = {"鼠标左键", "鼠标中键", "鼠标右键", "向前滚轮", "向后滚轮", "左键双击"};
const char* const kToolLabels[] = {"切换屏幕", "切换笔刷", "橡皮擦", "撤销", "恢复", "清除"};
const char* const kMediaLabels[] = {"静音", "音量+", "音量-", "上一曲", "播放/暂停", "下一曲"};

// The five steps shared by a record's combination and a dial key list.
template <typename Codes>
QString ComboText(uint32_t mask, const Codes& keys, bool shiftedForm) {
  QString text = ModifierText(static_cast<uint16_t>(mask));
  for (auto code : keys) {
    if (IsCombinableKey(static_cast<unsigned>(code)))
      text += KeyCodeToName(static_cast<uint8_t>(code & 0xFF)).name + QChar(' ');
  }
  text.remove(QStringLiteral("Numpad"));
  if (!text.isEmpty() && text.lastIndexOf(QChar('+')) == text.size() - 1) text.chop(1);
  QString shifted;
  if (shiftedForm && keys.size() == 1 && mask == kModShift &&
      ShiftedKeyText(static_cast<uint8_t>(keys[0] & 0xFF), shifted))
    text = shifted;
  return text;
}

}  // namespace

foundation::ZKeyFuncRec sKeyFunc::ToRec() const {
  foundation::ZKeyFuncRec r;
  r.EKFunc = EKFunc;
  r.MouseKeyFun = MouseKeyFun;
  r.ModifyKeyForMouse = ModifyKeyForMouse;
  r.ToolFun = ToolFun;
  r.Multimedia = Multimedia;
  r.ShowFunc = ShowFunc;
  r.PreciseV = PreciseV;
  r.ScrollV = ScrollV;
  r.KeyGroupNum = KeyGroupNum;
  r.VKeyBoardNum = VKeyBoardNum;
  r.mekIndex = mekIndex;
  r.CombKeyMask = CombKeyMask;
  r.Keys = Keys;
  r.Text = Text.toStdString();
  r.AppPath = AppPath.toStdString();
  r.CustomName = CustomName.toStdString();
  r.PluginAppPath = PluginAppPath.toStdString();
  r.PluginCmd = PluginCmd.toStdString();
  return r;
}

sKeyFunc sKeyFunc::FromRec(foundation::ZKeyFuncRec r) {
  sKeyFunc f;
  f.EKFunc = r.EKFunc;
  f.MouseKeyFun = r.MouseKeyFun;
  f.ModifyKeyForMouse = r.ModifyKeyForMouse;
  f.ToolFun = r.ToolFun;
  f.Multimedia = r.Multimedia;
  f.ShowFunc = r.ShowFunc;
  f.PreciseV = r.PreciseV;
  f.ScrollV = r.ScrollV;
  f.KeyGroupNum = r.KeyGroupNum;
  f.VKeyBoardNum = r.VKeyBoardNum;
  f.mekIndex = r.mekIndex;
  f.CombKeyMask = r.CombKeyMask;
  f.Keys = std::move(r.Keys);
  f.Text = QString::fromStdString(r.Text);
  f.AppPath = QString::fromStdString(r.AppPath);
  f.CustomName = QString::fromStdString(r.CustomName);
  f.PluginAppPath = QString::fromStdString(r.PluginAppPath);
  f.PluginCmd = QString::fromStdString(r.PluginCmd);
  return f;
}

bool sKeyFunc::FromJson(const Json::Value& v) {
  foundation::ZKeyFuncRec rec;
  foundation::ParseKeyFunc(v, rec);
  *this = FromRec(std::move(rec));
  return true;
}

bool sKeyFunc::Equals(const sKeyFunc& o) const {
  if (EKFunc != o.EKFunc || MouseKeyFun != o.MouseKeyFun || ModifyKeyForMouse != o.ModifyKeyForMouse ||
      ToolFun != o.ToolFun || Multimedia != o.Multimedia || ShowFunc != o.ShowFunc || PreciseV != o.PreciseV ||
      ScrollV != o.ScrollV || KeyGroupNum != o.KeyGroupNum || VKeyBoardNum != o.VKeyBoardNum ||
      mekIndex != o.mekIndex || CombKeyMask != o.CombKeyMask)
    return false;
  if (EKFunc == kFuncCombo) {
    if (Keys.size() != o.Keys.size()) return false;
    if (!Keys.empty() && Keys[0] != o.Keys[0]) return false;
  }
  return AppPath == o.AppPath && CustomName == o.CustomName && PluginAppPath == o.PluginAppPath &&
         PluginCmd == o.PluginCmd;
}

QString ModifierText(uint16_t mask) {
  QString text;
  if (mask & kModCtrl) text += QStringLiteral("Ctrl+");
  if (mask & kModShift) text += QStringLiteral("Shift+");
  if (mask & kModAlt) text += QStringLiteral("Alt+");
  if (mask & kModWin) text += QStringLiteral("Win+");
  return text;
}

QString KeyComboText(const sKeyFunc& rec, bool shiftedForm) {
  return ComboText(rec.CombKeyMask, rec.Keys, shiftedForm);
}

QString KeyListText(uint32_t mask, const std::vector<uint8_t>& keys) { return ComboText(mask, keys, true); }
QString KeyListTextOf(const MuxKeyList& list) { return KeyListText(list.ModifyKey, list.Keys); }
QString KeyListTextOfRec(const MuxKeyList& rec) { return KeyListTextOf(rec); }

QString KeyFuncText(const sKeyFunc& rec, const QString& modelCode, bool shiftedForm) {
  QString text;
  if (rec.EKFunc == 0) text = Translate(QStringLiteral("无功能"));
  if (rec.EKFunc & kFuncKeyGroupSwitch) return text;
  if (rec.EKFunc & kFuncVKeyBoard) {
    const QString model = modelCode.isEmpty() ? GetCurrentModelCode() : modelCode;
    QString name;
    text = GetVKeyBoardCustomName(model, rec.VKeyBoardNum, name) ? name : Translate(QStringLiteral("未定义"));
  }
  if (rec.EKFunc & kFuncKeyGroup) return {};
  if (rec.EKFunc & kFuncPrecise) text = Translate(QStringLiteral("精确模式"));
  if (rec.EKFunc & kFuncPanScroll) text = Translate(QStringLiteral("平移/卷动"));
  if (rec.EKFunc & kFuncFixedPressure) text = Translate(QStringLiteral("笔压固定"));
  if (rec.EKFunc & kFuncText) text = Translate(QStringLiteral("文本"));
  if (rec.EKFunc & kFuncShowWnd) {
    if (rec.ShowFunc == 2) text += Translate(QStringLiteral("显示键值视图"));
    if (rec.ShowFunc == 0) text += Translate(QStringLiteral("显示驱动界面"));
    if (rec.ShowFunc == 1) text += Translate(QStringLiteral("显示硬快捷键功能"));
    text += QChar(';');
  }
  if (rec.EKFunc & kFuncCombo) {
    text += KeyComboText(rec, shiftedForm);
    text.remove(QChar(' '));
    text += QChar(';');
  }
  if (rec.EKFunc & kFuncMouse) {
    text += ModifierText(rec.ModifyKeyForMouse) + Label(kMouseLabels, rec.MouseKeyFun) + QChar(';');
  }
  if (rec.EKFunc & kFuncTool) text += Label(kToolLabels, rec.ToolFun) + QChar(';');
  if (rec.EKFunc & kFuncRun) text = rec.AppPath;
  if (rec.EKFunc & kFuncMultimedia) text += Label(kMediaLabels, rec.Multimedia) + QChar(';');
  if (text.endsWith(QChar(';'))) text.chop(1);
  if (text.isEmpty()) text = Translate(QStringLiteral("未定义"));
  const QString name = rec.CustomName.trimmed();
  if (name.isEmpty()) return text;
  if (GetCurrentModelCode() == QLatin1String(kCustomNameOnlyModel)) return name;
  return QChar('(') + name + QChar(')') + text;
}

QString PresetShortcutName(const sKeyFunc& rec) {
  static const std::map<QString, QString> table = [] {
    const std::pair<const char*, const char*> rows[] = {
        {"E", "橡皮擦"}, {"Ctrl+=", "画布放大"}, {"Ctrl+-", "画布缩小"}, {"Space", "抓手工具"},
        {"]", "笔刷放大"}, {"[", "笔刷缩小"}, {"Ctrl+Alt+Z", "后退一步"},
        {"Ctrl+Shift+Alt+N", "新建图层 无对话框"}, {"Ctrl+S", "保存"}, {"B", "笔刷"}, {"Ctrl+Z", "撤销"},
        {"Ctrl+Shift+N", "新建图层"}, {"I", "吸色"}, {"M", "选区工具"}, {"Ctrl+Shift+Z", "反撤销 前进一步"},
        {"Ctrl+J", "复制图层"}, {"X", "切换前景和背景色"}, {"T", "文本工具"}, {"F5", "笔刷面板"},
        {"WIN+TAB", "打开任务视图"}, {"CTRL+SHIFT+ESC", "打开任务管理器"}, {"WIN+D", "显示隐藏桌面"},
        {"WIN+E", "打开文件资源管理器"}, {"CTRL+S", "保存"}, {"CTRL+N", "打开新窗口"}, {"WIN+L", "锁屏"}};
    std::map<QString, QString> t;
    for (const auto& [key, desc] : rows) t.emplace(QString::fromUtf8(key), QString::fromUtf8(desc));
    return t;
  }();
  const QString text = KeyFuncText(rec, QString(), false).trimmed();
  for (const auto& [key, desc] : table) {
    if (key.compare(text, Qt::CaseInsensitive) == 0) return desc;
  }
  return text;
}

}  // namespace penpanel
