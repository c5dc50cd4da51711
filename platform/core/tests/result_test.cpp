// The platform layer's result type: a value or the failed call's errno and context.

#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

Result<int> OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastSysError("open " + path);
  return fd;
}

TEST(Result, CarriesTheValueOrTheFailedCallsErrnoAndContext) {
  Result<int> opened = OpenForReading("/dev/null");
  ASSERT_TRUE(opened.ok());
  EXPECT_GE(opened.value(), 0);
  ::close(opened.value());

  Result<int> missing = OpenForReading("/nonexistent/file");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(missing.error().context, "open /nonexistent/file");
  EXPECT_EQ(missing.error().Text(), "open /nonexistent/file: " + std::string(std::strerror(ENOENT)) + " (2)");
  EXPECT_EQ(missing.value_or(-1), -1);

  Result<void> done;
  EXPECT_TRUE(done.ok());
  Result<void> failed = SysError{EACCES, "write /sys/x"};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().code, EACCES);
}

}  // namespace
}  // namespace platform
