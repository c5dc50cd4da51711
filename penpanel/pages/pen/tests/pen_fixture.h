#pragma once
// The pen tab's widget tests: the shell's test world (offscreen application,
// built packs, bus recorder) with the user's store loaded afresh and a
// simulated device made current.

#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/pages/pen/tests/pen_input.h"

#include <QString>

#include <vector>

namespace penpanel::testing {

class PenTest : public AppTest {
 protected:
  void SetUp() override;
  // Makes a device current; pen id 1 has the "PEN_P01" layout.
  void UseDevice(const QString& model, int maxP, int penId = 1);
  std::vector<int32_t> StoredCurve();
  void StoreCurve(const std::vector<int32_t>& curve);
};

}  // namespace penpanel::testing
