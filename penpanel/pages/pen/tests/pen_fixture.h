#pragma once
// The pen tab's widget tests: the shell's test world (offscreen application,
// built packs, bus recorder) with the user's store loaded afresh and a
// simulated device made current.

#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/driverlink/pen_cfg.h"

#include <QPoint>
#include <QString>

#include <vector>

class QWidget;

namespace penpanel::testing {

class PenTest : public AppTest {
 protected:
  void SetUp() override;
  // Makes a device current; pen id 1 has the "PEN_P01" layout.
  void UseDevice(const QString& model, int maxP, int penId = 1);
  std::vector<int32_t> StoredCurve();
  void StoreCurve(const std::vector<int32_t>& curve);
};

// Mouse input sent straight to a widget (local positions).
void Press(QWidget* w, QPoint at);
void Move(QWidget* w, QPoint to);
void Release(QWidget* w, QPoint at);

// Tablet input sent to a widget, positions local to it; pressure 0..1.
void Tablet(QWidget* w, int type, QPoint at, double pressure);

// The pixels of a shot saved into the build's screens folder.
void SaveShot(QWidget& w, const QString& name);

}  // namespace penpanel::testing
