#pragma once
// Wintab names of request codes, information categories and their indexes,
// as the trace feed writes them.

#include <cstdint>
#include <string>

namespace penhost::wintab {

// Builds the tables once; later calls do nothing. The look-ups build them too.
void InitWintabNameTables();

// "REQ_WTInfoW" ...; empty for a code without a name.
std::string RequestName(uint32_t code);
// The "wCategory" member: "WTI_CURSORS_2", "WTI_STATUS", or empty when the
// category has no name (the trace then writes the number).
std::string CategoryText(uint32_t category);
// The base category whose index names apply (3 for 400..432 ...); 0 for none.
uint32_t BaseCategory(uint32_t category);
// The index's name under `category`'s base; empty when it has none.
std::string IndexName(uint32_t category, uint32_t index);

}  // namespace penhost::wintab
