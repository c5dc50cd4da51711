#pragma once
// The main() of a test program on a private X server: starts Xvfb in a
// scratch folder, points DISPLAY and Qt's xcb platform at it and runs `body`,
// which sets up what the program's tests share and returns RUN_ALL_TESTS().
// Without Xvfb every test is reported as skipped, never as passed.

#include <filesystem>
#include <functional>

namespace e2e {

class XSession;

int RunOnPrivateX(
    int argc, char **argv,
    const std::function<int(XSession &session,
                            const std::filesystem::path &scratch)> &body);

} // namespace e2e
