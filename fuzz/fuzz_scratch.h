#pragma once
// A private scratch folder per fuzzer process, for harnesses whose code under
// test reads its input from a file: removed when the process ends.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fuzz {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : m_Path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(m_Path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  const std::filesystem::path& path() const { return m_Path; }

  // Writes the fuzz input as file `name` in the folder; its path.
  std::filesystem::path Write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::filesystem::path file = m_Path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

 private:
  std::filesystem::path m_Path;
};

}  // namespace fuzz
