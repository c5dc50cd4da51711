#include "penpanel/base/color_table.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/json_file.h"

namespace penpanel {
namespace {

ServiceSlot<ZColorTable> g_Colors("the colour table");

Json::Value& Table() { return g_Colors.Get().table; }
CachedColors& Cache() { return g_Colors.Get().cache; }

uint32_t ParseHexColor(const std::string& text) {
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) i = 2;
  uint32_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

}  // namespace

void InstallColorTable(ZColorTable* colors) { g_Colors.Install(colors); }
ZColorTable& TheColorTable() { return g_Colors.Get(); }

bool SetColorTable(const Json::Value& table) {
  Table() = table;
  CachedColors& c = Cache();
#define PENPANEL_CACHE_COLOR(name) c.name = GetColor(#name);
  PENPANEL_CACHE_COLOR(Color_Norvi)
  PENPANEL_CACHE_COLOR(MainWindow_BkColor)
  PENPANEL_CACHE_COLOR(Text)
  PENPANEL_CACHE_COLOR(TipText)
  PENPANEL_CACHE_COLOR(SettingPageBK)
  PENPANEL_CACHE_COLOR(ParagraphBK)
  PENPANEL_CACHE_COLOR(HLine)
  PENPANEL_CACHE_COLOR(SwitchOptBK)
  PENPANEL_CACHE_COLOR(SwitchOptHotBK)
  PENPANEL_CACHE_COLOR(Edit_BD)
  PENPANEL_CACHE_COLOR(SliderBK)
  PENPANEL_CACHE_COLOR(Btn_BD)
  PENPANEL_CACHE_COLOR(Btn_HotBD)
  PENPANEL_CACHE_COLOR(Btn_BK)
  PENPANEL_CACHE_COLOR(Btn_HotBK)
  PENPANEL_CACHE_COLOR(Zplateshortcutpage_PadB_rotate_disable)
#undef PENPANEL_CACHE_COLOR
  return true;
}

uint32_t GetColor(const char* name) {
  return ParseHexColor(foundation::json::GetString(Table(), name));
}

bool LoadColorFile(const QString& path) {
  QByteArray bytes;
  Json::Value table;
  if (!ReadFileBytes(path, bytes) || !ParseJsonText(bytes, table, kJsonUtf8)) return false;
  return SetColorTable(table);
}

const CachedColors& Colors() { return Cache(); }

}  // namespace penpanel
