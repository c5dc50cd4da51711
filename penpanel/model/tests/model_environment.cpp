// The model tests' process: the application object, one per process; each
// test makes its own world (model_fixture.h).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace penpanel::testing {
namespace {

class ModelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "model_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QCoreApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ModelEnvironment);

}  // namespace
}  // namespace penpanel::testing
