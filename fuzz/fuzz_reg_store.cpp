// The registry store's hive files as another program (or a damaged disk) may
// leave them: every read of the tool programs walks them without harm, and a
// write afterwards leaves a file the store reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InstallUpdateUninstall/common/reg_store.h"
#include "fuzz/fuzz_scratch.h"

namespace {

using tools::RegRoot;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Every key below `key`, a few levels down, with its values.
void Walk(const tools::ZRegStore& store, RegRoot root, const std::string& key, int depth) {
  for (const auto& v : store.Values(root, key)) store.GetValue(root, key, v.name);
  if (depth == 0) return;
  for (const std::string& child : store.SubKeys(root, key)) {
    Walk(store, root, key.empty() ? child : key + "\\" + child, depth - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchDir scratch("fuzz-reg-store");
  scratch.Write("HKLM.json", data, size);
  scratch.Write("HKCU.json", data, size);
  tools::ZRegStore store(scratch.path());
  constexpr int kDepth = 4;
  for (RegRoot root : {RegRoot::kLocalMachine, RegRoot::kCurrentUser}) Walk(store, root, "", kDepth);

  const std::string key = "SOFTWARE\\Fuzz";
  tools::RegValue value;
  value.type = tools::RegValue::Type::kDword;
  value.number = 7;
  value.byteCount = 4;
  if (store.SetValue(RegRoot::kLocalMachine, key, "Seven", value)) {
    const auto back = store.GetValue(RegRoot::kLocalMachine, key, "seven");
    Check(back && back->number == 7);
  }
  store.DeleteTree(RegRoot::kCurrentUser, "SOFTWARE");
  return 0;
}
