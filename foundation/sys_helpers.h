#pragma once
// The small system helpers every part of the suite uses: time stamps, the
// program's own paths, JSON texts and files, version texts, bit masks, text
// splitting and error texts. Path parts, text conversions, program starts and
// the desktop helpers have headers of their own, included here as well.

#include <json/value.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/desktop_helpers.h"
#include "foundation/path_helpers.h"
#include "foundation/process_helpers.h"
#include "foundation/text_convert.h"

namespace foundation {

// GetTimeStamp modes. Both read the process clock's wall time, as whole
// seconds since 1970 (UTC); only differences between readings matter.
inline constexpr int kTimeStampCRuntime = 0;
inline constexpr int kTimeStampSystemTime = 1;
int64_t GetTimeStamp(int mode);

// Full path of the running executable, and its folder without a trailing
// separator.
std::string GetModulePath();
std::string GetExeDir();

// ParseJsonText encodings. "ANSI" is UTF-8 here.
inline constexpr int kJsonTextAnsi = 0;
inline constexpr int kJsonTextUtf8 = 1;
inline constexpr int kJsonTextWide = 2;  // UTF-16LE bytes

// False for no text or text that is not JSON (`out` then unchanged). A text
// starting with the UTF-8 byte-order mark is read after it as UTF-8,
// whatever `encoding` says. Text ends at its first zero character.
bool ParseJsonText(std::string_view text, Json::Value& out, int encoding);
// The whole file through ParseJsonText; false when missing, empty or not JSON.
bool ReadJsonFile(const std::string& path, Json::Value& out, int encoding);

// The version text of a program of the suite. Linux executables carry no
// version resource: the suite's programs (files in this program's folder)
// report the build's version, any other file none (empty). File and product
// version are the same.
std::string GetFileVersionText(const std::string& file, bool fileVersionMode);
// The version a file of the suite carries as kFileVersionMarker followed by
// the raw text and a zero byte (the Wintab library, the tool programs),
// after FormatVersionText; empty when it carries none. From the file, or from
// its bytes already in memory.
inline constexpr const char* kFileVersionMarker = "PensuiteFileVersion:";
std::string GetMarkedFileVersion(const std::string& path);
std::string GetMarkedFileVersionOfBytes(std::string_view bytes);
// The rule applied to a raw version text: every comma becomes a point and
// every space a zero ("1, 2, 0, 5" -> "1.02.00.05").
std::string FormatVersionText(std::string_view raw);

// The 1-based numbers (1..64) of the bits set in the 64-bit mask high:low.
void MaskToIndexSet(uint32_t low, uint32_t high, std::set<int>& out);

// Pieces of `text` between `separator`s, empty pieces included. Empty text:
// no pieces; empty separator or none found: the whole text.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The system's message for an error number (errno), trimmed.
std::string GetSystemErrorText(int code);

}  // namespace foundation
