#pragma once
// Base64 (RFC 4648 alphabet, no line breaks) and hexadecimal dumps.

#include <cstdint>
#include <string>
#include <vector>

namespace penpanel {

int Base64Encode(const uint8_t* bytes, int length, std::string& out);  // -1 or 0
// Removes CR and LF from `text` first. -1 empty, -2 malformed, 0 decoded.
int Base64Decode(std::string& text, std::vector<uint8_t>& out);
std::string BytesToHexText(const uint8_t* bytes, int length, bool with0x, bool withSpace);
bool HexTextToBytes(std::string text, std::vector<uint8_t>& out);  // appends

}  // namespace penpanel
