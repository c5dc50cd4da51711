#pragma once
// The colour table of the current skin ("Color.json": name -> "0xAARRGGBB")
// and the sixteen colours painting code reads directly.

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QString>

#include <cstdint>

namespace penpanel {

struct CachedColors {
  uint32_t Color_Norvi = 0;
  uint32_t MainWindow_BkColor = 0;
  uint32_t Text = 0;
  uint32_t TipText = 0;
  uint32_t SettingPageBK = 0;
  uint32_t ParagraphBK = 0;
  uint32_t HLine = 0;
  uint32_t SwitchOptBK = 0;
  uint32_t SwitchOptHotBK = 0;
  uint32_t Edit_BD = 0;
  uint32_t SliderBK = 0;
  uint32_t Btn_BD = 0;
  uint32_t Btn_HotBD = 0;
  uint32_t Btn_BK = 0;
  uint32_t Btn_HotBK = 0;
  uint32_t Zplateshortcutpage_PadB_rotate_disable = 0;
};

// The current skin's colours; the functions below work on the installed one.
class ZColorTable {
 public:
  ZColorTable() = default;
  ZColorTable(const ZColorTable&) = delete;
  ZColorTable& operator=(const ZColorTable&) = delete;

  Json::Value table;
  CachedColors cache;
};

void InstallColorTable(ZColorTable* colors);
ZColorTable& TheColorTable();
using InstalledColorTable = ScopedService<ZColorTable, &InstallColorTable>;

bool SetColorTable(const Json::Value& table);  // always true
uint32_t GetColor(const char* name);           // 0 when missing
bool LoadColorFile(const QString& path);
const CachedColors& Colors();

}  // namespace penpanel
