/*
 * Creates a uniquely named folder under the system's temporary directory and removes its whole
 * tree on destruction.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "pensuite-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_Path = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_Path, ec);
}

ScopedRuntimeDir::ScopedRuntimeDir() { setenv("PENSUITE_RUNTIME_DIR", m_Dir.path().c_str(), 1); }

ScopedRuntimeDir::~ScopedRuntimeDir() { unsetenv("PENSUITE_RUNTIME_DIR"); }

}  // namespace testing_support
