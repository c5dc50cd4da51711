#pragma once
// What the real penhost put out on the simulated desktop: the lines of the
// simulation's injected.jsonl, read back by the end-to-end tests, and the
// two requests every such test needs to reach that output.

#include <json/value.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {
class TabletSimProcess;
}

namespace e2e {

// The injected events of kind `ev` ("key", "mouse", "pointer", "vm", "cursor") so far, in order.
std::vector<Json::Value> Injected(const std::filesystem::path& simDir, const std::string& ev);

// Key and mouse input as short texts: "K11" key 0x11 down, "K11u" up, "KBBe"
// with the extended flag; "M8" mouse flags 0x8, "M800:120" a wheel of +120.
// Inputs sent together are joined with spaces, separate sends with " | ".
// `from` is a count of key and mouse events (InputCount) to leave out.
std::string InputText(const std::filesystem::path& simDir, size_t from = 0);
size_t InputCount(const std::filesystem::path& simDir);

// Command 1 as Penpanel sends it first: the key configuration file and the
// sender's mailbox.
std::string KeyConfigCommand(const std::filesystem::path& ekeyFile, const std::string& senderMail);

// Sends hover samples of tablet `id` until more than `after` events of kind
// `ev` are injected, so the tablet is known to be reading reports.
bool PenUntil(testing_support::TabletSimProcess& sim, const std::filesystem::path& simDir, const std::string& ev,
              int limitMs, size_t after = 0, const std::string& id = "t1");

}  // namespace e2e
