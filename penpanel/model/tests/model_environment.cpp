// The model tests' process: the model's world and the application object.

#include "penpanel/model/tests/model_fixture.h"

#include <QCoreApplication>

#include <memory>

namespace penpanel::testing {
namespace {

class ModelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_World = std::make_unique<ModelWorld>();
    static int argc = 1;
    static char name[] = "model_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override {
    m_App.reset();
    m_World.reset();
  }

 private:
  std::unique_ptr<ModelWorld> m_World;
  std::unique_ptr<QCoreApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ModelEnvironment);

}  // namespace
}  // namespace penpanel::testing
