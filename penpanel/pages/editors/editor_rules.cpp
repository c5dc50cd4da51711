#include "penpanel/pages/editors/editor_rules.h"

#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/mux_key_cfg.h"

#include <algorithm>

namespace penpanel {

const std::vector<KeyFuncGroup>& KeyGroupsOpenOrder() {
  static const std::vector<KeyFuncGroup> order{
      {"ZKeySettingPage_COptionUI_KeyBordPage", kFuncCombo},
      {"ZKeySettingPage_COptionUI_TextPage", kFuncText},
      {"ZKeySettingPage_COptionUI_MouseKeyPage", kFuncMouse},
      {"ZKeySettingPage_COptionUI_SwitchPage", kFuncTool},
      {"ZKeySettingPage_COptionUI_MultimediaPage", kFuncMultimedia},
      {"ZKeySettingPage_COptionUI_ShowUIWndPage", kFuncShowWnd},
      {"ZKeySettingPage_COptionUI_PreciseMode", kFuncPrecise},
      {"ZKeySettingPage_COptionUI_Scroll", kFuncPanScroll},
      {"ZKeySettingPage_COptionUI_VKeyboard", kFuncVKeyBoard},
      {"ZKeySettingPage_COptionUI_RunAppPage", kFuncRun},
      {"ZKeySettingPage_COptionUI_FixedPressPage", kFuncFixedPressure},
  };
  return order;
}

const std::vector<KeyFuncGroup>& KeyGroupsSaveOrder() {
  static const std::vector<KeyFuncGroup> order{
      {"ZKeySettingPage_COptionUI_MultimediaPage", kFuncMultimedia},
      {"ZKeySettingPage_COptionUI_KeyBordPage", kFuncCombo},
      {"ZKeySettingPage_COptionUI_TextPage", kFuncText},
      {"ZKeySettingPage_COptionUI_MouseKeyPage", kFuncMouse},
      {"ZKeySettingPage_COptionUI_SwitchPage", kFuncTool},
      {"ZKeySettingPage_COptionUI_ShowUIWndPage", kFuncShowWnd},
      {"ZKeySettingPage_COptionUI_PreciseMode", kFuncPrecise},
      {"ZKeySettingPage_COptionUI_Scroll", kFuncPanScroll},
      {"ZKeySettingPage_COptionUI_VKeyboard", kFuncVKeyBoard},
      {"ZKeySettingPage_COptionUI_FixedPressPage", kFuncFixedPressure},
      {"ZKeySettingPage_COptionUI_RunAppPage", kFuncRun},
  };
  return order;
}

QString KeyGroupHeaderFor(uint32_t ekFunc) {
  for (const KeyFuncGroup& g : KeyGroupsOpenOrder())
    if (ekFunc & g.func) return g.header;
  return kNoFunctionHeader;
}

bool IsKeypadModel(const QString& modelCode) { return modelCode == "NORVI_DEV01" || modelCode == "NORVI_DEV02"; }

KeyGroupsShown KeyGroupsFor(int keySource, const QString& modelCode, int placeKind) {
  KeyGroupsShown s;
  const bool vkey = keySource == 1, pen = keySource == 2;
  s.vkeyboard = s.mouse = s.precise = s.scroll = s.fixedPress = !vkey;
  s.switchBrush = !pen;
  s.eraser = pen;
  s.switchScreen = true;
  if (IsKeypadModel(modelCode)) s.switchScreen = s.switchBrush = s.eraser = false;
  if (pen) s.scroll = false;
  s.tool = !IsKeypadModel(modelCode);
  if (IsKeypadModel(modelCode)) s.vkeyboard = s.fixedPress = s.precise = s.scroll = false;
  if (placeKind == 1) s.fixedPress = false;
  return s;
}

QPoint EditorOpenPos(int placeKind, QPoint remembered, QPoint current, int mainW, int mainH, int w, int h) {
  const QPoint fresh(mainW - w - 30, (mainH - h) / 2 - 10);
  switch (placeKind) {
    case 0:
    case 1:
    case 3:
      return remembered.x() == kNotRemembered || remembered.y() == kNotRemembered ? fresh : remembered;
    case 2:
      return {100, (mainH - h) / 2 - 10};
    default:
      return current;
  }
}

QPoint ClampDragPos(int x, int y, int parentW, int parentH, int w, int h) {
  x = std::max(x, 0);
  y = std::max(y, 0);
  x = std::min(x, parentW - w / 2);
  y = std::min(y, parentH - h / 2);
  return {x, y};
}

NameCut CutNameToWidth(const QString& text, const QString& hint, const std::function<int(const QString&)>& width) {
  NameCut r{text, QString(), false};
  if (width(text) <= kNameMaxWidth) return r;
  if (text == hint) {
    r.tooltip = text;
    return r;
  }
  if (text.size() <= kNameMinChars || width(text.left(kNameMinChars)) > kNameMaxWidth) return r;
  int n = kNameMinChars;
  while (n + 1 < text.size() && width(text.left(n + 1)) <= kNameMaxWidth) ++n;
  r.text = text.left(n);
  r.cut = true;
  return r;
}

QString DialTitleSource(uint32_t mkeyType) {
  switch (mkeyType) {
    case kMKeyTypeDial: return QString::fromUtf8("Dial设置");
    case kMKeyTypeSlider: return QString::fromUtf8("滑动条设置");
    case kMKeyTypeTouchRing: return QString::fromUtf8("滑动环设置");
    case kMKeyTypeScroller: return QString::fromUtf8("Scroller设置");
    default: return QString();
  }
}

QStringList DialDirectionSources(uint32_t mkeyType) {
  if (mkeyType == kMKeyTypeScroller) return {QString::fromUtf8("向上滚动"), QString::fromUtf8("向下滚动")};
  if (mkeyType == kMKeyTypeSlider) return {QString::fromUtf8("上划"), QString::fromUtf8("下划")};
  return {QString::fromUtf8("顺时针"), QString::fromUtf8("逆时针")};
}

const std::vector<DialAppPreset>& DialAppPresets() {
  static const std::vector<DialAppPreset> presets{
      {"Photoshop", "ZDialSettingPage_COptionUI_PhotoshopPage", "ZDialSettingPage_ZVBox_Photoshop", "PhotoshopFunc:"},
      {"Lightroom", "ZDialSettingPage_COptionUI_LigtroomPage", "ZDialSettingPage_ZVBox_Ligtroom", "LigtroomFunc:"},
      {"Premiere Pro", "ZDialSettingPage_COptionUI_PremierePage", "ZDialSettingPage_ZVBox_Premiere", "PremiereFunc:"},
      {"Clip Studio Paint", "ZDialSettingPage_COptionUI_ClipStudioPaintPage",
       "ZDialSettingPage_ZVBox_ClipStudioPaint", "ClipStudioPaintFunc:"},
      {"TVPaint Animation", "ZDialSettingPage_COptionUI_TVPaintAnimationPage",
       "ZDialSettingPage_ZVBox_TVPaintAnimation", "TVPaintAnimationFunc:"},
  };
  return presets;
}

const std::vector<DialClassPanel>& DialClassPanels() {
  static const std::vector<DialClassPanel> panels{
      {"ZDialSettingPage_COptionUI_DefaultPage", "ZDialSettingPage_ZVBox_Default", "默认配置", kMuxClassDefault, ""},
      {"ZDialSettingPage_COptionUI_KeyBordPage", "ZDialSettingPage_ZVBox_Keyboard", "自定义", kMuxClassCustom, ""},
      {"ZDialSettingPage_COptionUI_MouseKeyPage", "ZDialSettingPage_ZVBox_Mouse", "鼠标按键", kMuxClassMouse, ""},
      {"ZDialSettingPage_COptionUI_MultimediaPage", "ZDialSettingPage_ZVBox_Multimedia", "多媒体", kMuxClassMultimedia,
       ""},
      {"ZDialSettingPage_COptionUI_PhotoshopPage", "ZDialSettingPage_ZVBox_Photoshop", "Photoshop", kMuxClassApp,
       "Photoshop"},
      {"ZDialSettingPage_COptionUI_LigtroomPage", "ZDialSettingPage_ZVBox_Ligtroom", "Lightroom", kMuxClassApp,
       "Lightroom"},
      {"ZDialSettingPage_COptionUI_PremierePage", "ZDialSettingPage_ZVBox_Premiere", "Premiere Pro", kMuxClassApp,
       "Premiere Pro"},
      {"ZDialSettingPage_COptionUI_ClipStudioPaintPage", "ZDialSettingPage_ZVBox_ClipStudioPaint", "Clip Studio Paint",
       kMuxClassApp, "Clip Studio Paint"},
      {"ZDialSettingPage_COptionUI_TVPaintAnimationPage", "ZDialSettingPage_ZVBox_TVPaintAnimation",
       "TVPaint Animation", kMuxClassApp, "TVPaint Animation"},
      {"ZDialSettingPage_COptionUI_NoFunctionPage", "ZDialSettingPage_ZVBox_NoFunction", "无功能", kMuxClassNone, ""},
  };
  return panels;
}

QString DialClassOptionFor(int funcClass, const QString& appName) {
  for (const DialClassPanel& p : DialClassPanels()) {
    if (p.funcClass != funcClass || funcClass == kMuxClassNone) continue;
    if (funcClass != kMuxClassApp || appName == QString::fromUtf8(p.appName)) return p.option;
  }
  return "ZDialSettingPage_COptionUI_NoFunctionPage";
}

}  // namespace penpanel
