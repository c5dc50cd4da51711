// The platform layer's result type: a value or the failed call's errno and context.

#include "platform/core/result.h"

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// Both returns convert implicitly: the descriptor into a value, the SysError into a failure. On
// success the caller owns the descriptor and closes it.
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
  // strerror supplies the expected wording, so only the layout and the number, 2 for ENOENT, are
  // fixed here.
  EXPECT_EQ(missing.error().Text(), "open /nonexistent/file: " + std::string(std::strerror(ENOENT)) + " (2)");
  EXPECT_EQ(missing.value_or(-1), -1);

  // Default construction means success here; only construction from a SysError sets the failed
  // flag.
  Result<void> done;
  EXPECT_TRUE(done.ok());
  Result<void> failed = SysError{EACCES, "write /sys/x"};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().code, EACCES);
}

TEST(Result, RefusalsSayWhyAndTheValueReadsLikeAnOptional) {
  EXPECT_EQ(Refusal("/x is open to other users").Text(), "/x is open to other users");

  Result<std::string> text = std::string("abc");
  EXPECT_TRUE(text.has_value());
  EXPECT_EQ(*text, "abc");
  EXPECT_EQ(text->size(), 3u);
  std::optional<std::string> plain = text;
  EXPECT_EQ(plain, "abc");
  // A failed Result becomes an empty optional, and the reason is dropped with the temporary.
  std::optional<std::string> none = Result<std::string>(Refusal("no"));
  EXPECT_FALSE(none.has_value());
}

// The file and folder calls of platform/core report what failed and why.
TEST(Result, FileAndFolderCallsNameTheFailedStep) {
  testing_support::TempDir tmp;
  const auto missing = tmp.path() / "missing";
  struct Case {
    const char* what;
    Result<std::string> read;
    int code;
    std::string context;
  };
  ASSERT_TRUE(ReplaceFileAtomically(tmp.path() / "big", "12345"));
  ASSERT_EQ(mkfifo((tmp.path() / "fifo").c_str(), 0600), 0);
  // The reads run while this array is built, so the file and the FIFO must exist by now. With 5
  // bytes against a limit of 4, big is one byte too long; nobody writes to the FIFO, so a read
  // that waited would hang the test.
  Case cases[] = {
      {"missing file", ReadWholeFile(missing), ENOENT, "open " + missing.string()},
      {"larger than allowed", ReadWholeFile(tmp.path() / "big", 4), EFBIG, "read " + (tmp.path() / "big").string()},
      {"a FIFO", ReadWholeFile(tmp.path() / "fifo"), EINVAL, "read " + (tmp.path() / "fifo").string()},
      {"a folder", ReadWholeFile(tmp.path()), EINVAL, "read " + tmp.path().string()},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.read) << c.what;
    EXPECT_EQ(c.read.error().code, c.code) << c.what;
    EXPECT_EQ(c.read.error().context, c.context) << c.what;
  }

  const Result<void> onFolder = ReplaceFileAtomically(tmp.path(), "x");
  ASSERT_FALSE(onFolder);
  EXPECT_EQ(onFolder.error().code, EINVAL);
  const Result<void> noFolder = ReplaceFileAtomically(missing / "file", "x");
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.error().code, ENOENT);
  // rfind from position 0 matches only at the start, so this is a prefix test that leaves the end
  // of the context open.
  EXPECT_EQ(noFolder.error().context.rfind("create " + (missing / "file").string(), 0), 0u) << noFolder.error().context;

  const Result<void> relative = EnsurePrivateDir("relative/dir");
  ASSERT_FALSE(relative);
  // Text would append the error and its number for a nonzero code, so equality also shows that
  // this is a refusal with code 0.
  EXPECT_EQ(relative.error().Text(), "'relative/dir' is not an absolute path");
  EXPECT_TRUE(EnsurePrivateDir(tmp.path() / "private"));
}

}  // namespace
}  // namespace platform
