#include "penhost/wintab/trace_names.h"

#include <cstdio>
#include <map>
#include <vector>

#include "penhost/wintab/info_categories.h"
#include "protocol/wintab_wire.h"

namespace penhost::wintab {

// The server speaks the wire contract\'s names.
using namespace protocol::wintab;
namespace {

constexpr uint32_t kCategoryFamilySpan = 32;  // 100..132, 400..432, 500..532
constexpr uint32_t kExtMaxIndex = 109;

struct NameTables {
  std::map<uint32_t, std::string> requests;
  std::map<uint32_t, std::string> categories;
  std::map<uint32_t, std::map<uint32_t, std::string>> indexes;  // by base category
};

std::map<uint32_t, std::string> Numbered(const std::vector<const char*>& names) {
  std::map<uint32_t, std::string> out;
  for (size_t i = 0; i < names.size(); ++i) out[static_cast<uint32_t>(i + 1)] = names[i];
  return out;
}

NameTables Build() {
  NameTables t;
  const char* requests[] = {"REQ_WTInfoA",        "REQ_WTInfoW",        "REQ_WTOpenA",          "REQ_WTOpenW",
                            "REQ_WTClose",        "REQ_WTPacket",       "REQ_WTPacketsGet",     "REQ_WTEnable",
                            "REQ_WTOverlap",      "REQ_WTGetA",         "REQ_WTGetW",           "REQ_WTSetA",
                            "REQ_WTSetW",         "REQ_WTQueuePackets", "REQ_WTQueueSizeGet",   "REQ_WTConfig",
                            "REQ_WTQueueSizeSet", "REQ_WTPacketsPeek",  "REQ_WTQueuePacketsEx", "REQ_WTDataGet",
                            "REQ_WTDataPeek"};
  for (uint32_t i = 0; i < std::size(requests); ++i) t.requests[REQ_WTInfoA + i] = requests[i];
  t.requests[REQ_ReleaseWT] = "REQ_ReleaseWT";

  t.categories = {{WTI_INTERFACE, "WTI_INTERFACE"}, {WTI_STATUS, "WTI_STATUS"},   {WTI_DEFCONTEXT, "WTI_DEFCONTEXT"},
                  {WTI_DEFSYSCTX, "WTI_DEFSYSCTX"}, {WTI_DDCTXS, "WTI_DDCTXS"},   {WTI_DSCTXS, "WTI_DSCTXS"},
                  {WTI_DEVICES, "WTI_DEVICES"},     {WTI_CURSORS, "WTI_CURSORS"}, {WTI_EXTENSIONS, "WTI_EXTENSIONS"}};

  t.indexes[WTI_INTERFACE] = Numbered({"IFC_WINTABID", "IFC_SPECVERSION", "IFC_IMPLVERSION", "IFC_NDEVICES",
                                       "IFC_NCURSORS", "IFC_NCONTEXTS", "IFC_CTXOPTIONS", "IFC_CTXSAVESIZE",
                                       "IFC_NEXTENSIONS", "IFC_NMANAGERS"});
  t.indexes[WTI_STATUS] = Numbered({"STA_CONTEXTS", "STA_SYSCTXS", "STA_PKTRATE", "STA_PKTDATA", "STA_MANAGERS",
                                    "STA_SYSTEM", "STA_BUTTONUSE", "STA_SYSBTNUSE"});
  const auto contexts = Numbered(
      {"CTX_NAME",    "CTX_OPTIONS", "CTX_STATUS",  "CTX_LOCKS",   "CTX_MSGBASE", "CTX_DEVICE",  "CTX_PKTRATE",
       "CTX_PKTDATA", "CTX_PKTMODE", "CTX_MOVEMASK", "CTX_BTNDNMASK", "CTX_BTNUPMASK", "CTX_INORGX", "CTX_INORGY",
       "CTX_INORGZ",  "CTX_INEXTX",  "CTX_INEXTY",  "CTX_INEXTZ",  "CTX_OUTORGX", "CTX_OUTORGY", "CTX_OUTORGZ",
       "CTX_OUTEXTX", "CTX_OUTEXTY", "CTX_OUTEXTZ", "CTX_SENSX",   "CTX_SENSY",   "CTX_SENSZ",   "CTX_SYSMODE",
       "CTX_SYSORGX", "CTX_SYSORGY", "CTX_SYSEXTX", "CTX_SYSEXTY", "CTX_SYSSENSX", "CTX_SYSSENSY"});
  for (uint32_t c : {WTI_DEFCONTEXT, WTI_DEFSYSCTX, WTI_DDCTXS, WTI_DSCTXS}) t.indexes[c] = contexts;
  t.indexes[WTI_DEVICES] = Numbered({"DVC_NAME", "DVC_HARDWARE", "DVC_NCSRTYPES", "DVC_FIRSTCSR", "DVC_PKTRATE",
                                     "DVC_PKTDATA", "DVC_PKTMODE", "DVC_CSRDATA", "DVC_XMARGIN", "DVC_YMARGIN",
                                     "DVC_ZMARGIN", "DVC_X", "DVC_Y", "DVC_Z", "DVC_NPRESSURE", "DVC_TPRESSURE",
                                     "DVC_ORIENTATION", "DVC_ROTATION", "DVC_PNPID"});
  t.indexes[WTI_CURSORS] = Numbered({"CSR_NAME", "CSR_ACTIVE", "CSR_PKTDATA", "CSR_BUTTONS", "CSR_BUTTONBITS",
                                     "CSR_BTNNAMES", "CSR_BUTTONMAP", "CSR_SYSBTNMAP", "CSR_NPBUTTON",
                                     "CSR_NPBTNMARKS", "CSR_NPRESPONSE", "CSR_TPBUTTON", "CSR_TPBTNMARKS",
                                     "CSR_TPRESPONSE", "CSR_PHYSID", "CSR_MODE", "CSR_MINPKTDATA", "CSR_MINBUTTONS",
                                     "CSR_CAPABILITIES", "CSR_TYPE"});
  t.indexes[WTI_EXTENSIONS] = Numbered({"EXT_NAME", "EXT_TAG", "EXT_MASK", "EXT_SIZE", "EXT_AXES", "EXT_DEFAULT",
                                        "EXT_DEFCONTEXT", "EXT_DEFSYSCTX", "EXT_CURSORS"});
  t.indexes[WTI_EXTENSIONS][kExtMaxIndex] = "EXT_MAX";
  return t;
}

const NameTables& Tables() {
  static const NameTables tables = Build();
  return tables;
}

bool InFamily(uint32_t category, uint32_t base, uint32_t span) {
  return category >= base && category <= base + span;
}

}  // namespace

void InitWintabNameTables() { (void)Tables(); }

std::string RequestName(uint32_t code) {
  auto it = Tables().requests.find(code);
  return it == Tables().requests.end() ? std::string() : it->second;
}

uint32_t BaseCategory(uint32_t category) {
  if (category == WTI_DEFCONTEXT || category == WTI_DEFSYSCTX) return category;
  if (InFamily(category, WTI_DEVICES, kCategoryFamilySpan)) return WTI_DEVICES;
  if (InFamily(category, WTI_CURSORS, kCursorCount - 1)) return WTI_CURSORS;
  if (InFamily(category, WTI_DDCTXS, kCategoryFamilySpan)) return WTI_DDCTXS;
  if (InFamily(category, WTI_DSCTXS, kCategoryFamilySpan)) return WTI_DSCTXS;
  if (category == WTI_INTERFACE || category == WTI_STATUS || category == WTI_EXTENSIONS) return category;
  return 0;
}

std::string CategoryText(uint32_t category) {
  const uint32_t base = BaseCategory(category);
  if (base == 0) return {};
  const std::string& name = Tables().categories.at(base);
  if (base == WTI_INTERFACE || base == WTI_STATUS || base == WTI_EXTENSIONS) return name;
  char text[64];
  std::snprintf(text, sizeof text, "%s_%d", name.c_str(), static_cast<int>(category - base));
  return text;
}

std::string IndexName(uint32_t category, uint32_t index) {
  auto table = Tables().indexes.find(BaseCategory(category));
  if (table == Tables().indexes.end()) return {};
  auto it = table->second.find(index);
  return it == table->second.end() ? std::string() : it->second;
}

}  // namespace penhost::wintab
