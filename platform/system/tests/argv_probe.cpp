// Writes, NUL-separated, its current folder, "leader" or "member" (whether it
// leads its own session) and its further arguments to the file named by its
// first argument. The file appears whole (written beside it, then renamed).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = argv[1];
  std::string tmp = out + ".part";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << std::filesystem::current_path().string() << '\0';
    f << (getsid(0) == getpid() ? "leader" : "member") << '\0';
    for (int i = 2; i < argc; ++i) f << argv[i] << '\0';
    if (!f) return 3;
  }
  return std::rename(tmp.c_str(), out.c_str()) == 0 ? 0 : 4;
}
