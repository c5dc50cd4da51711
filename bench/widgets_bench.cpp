// Penpanel's widget toolkit, offscreen. Targets: a page of 200 mixed
// controls built, laid out and painted under 10 ms; UpdateLayout of a
// 10 000-row list scrolled to the middle under 200 µs; one skinned button
// with a nine-patch background painted under 20 µs.

#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace penpanel;

QImage NinePatchPicture() {
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(68, 68, 72));
  QPainter p(&image);
  // The lighter band is 6 pixels high, the same as the top inset in the corner='6,6,6,6' that the
  // buttons set.
  p.fillRect(QRect(0, 0, 24, 6), QColor(90, 90, 96));
  return image;
}

// One row of ten controls: twice a label, button, option, slider, and a
// progress bar or (every fifth pair) an edit.
void AddControls(ZHBoxUI* row, int i, const QImage& skin) {
  row->Add(CreateLabel("", QString("设置项 %1").arg(i), qRgb(220, 220, 220), 2, 90, 0));
  ZButton* button = CreateButton(QString("btn%1").arg(i), "应用", qRgb(255, 255, 255), 0, 70, 28);
  button->SetBkImageAttr(skin, "corner='6,6,6,6'");
  row->Add(button);
  row->Add(CreateOption(QString("opt%1").arg(i), "开启", Qt::white, 2, 60, 28, ""));
  auto* slider = new ZSliderUI(1, true);
  slider->setFixedSize(120, 20);
  slider->trackColor = QColor(64, 158, 255);
  slider->thumbColor = qRgb(255, 255, 255);
  slider->tickCount = 4;
  slider->value = i % 100;
  row->Add(slider);
  if (i % 5 == 0) {
    ZEditUI* edit = CreateEdit(QString("edit%1").arg(i), qRgb(0, 0, 0), 2, 100, 28);
    edit->SetBkColor(Qt::white);
    row->Add(edit);
  } else {
    auto* bar = new ZHProgressBar;
    bar->setFixedSize(100, 8);
    bar->SetFillColor(qRgb(64, 158, 255));
    bar->SetValue(i * 100);
    row->Add(bar);
  }
}

// Row r takes the indexes 2r and 2r + 1, so 20 rows number their groups 0 to 39 without a repeat:
// row 7 holds btn14 and btn15, and ends with edit15 because 15 divides by five.
ZHBoxUI* Row(int r, const QImage& skin) {
  auto* row = new ZHBoxUI;
  row->setFixedHeight(36);
  AddControls(row, 2 * r, skin);
  AddControls(row, 2 * r + 1, skin);
  return row;
}

// Times a page's whole life, its destruction included, since the page is made and dropped inside
// the loop. The skin and the target picture are made once outside, so their cost stays out of the
// figure.
void BM_Page200Controls(benchmark::State& state) {
  const QImage skin = NinePatchPicture();
  QImage target(920, 760, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    {
    // The inner block ends the page before the deferred deletions are sent. No event loop runs
    // between iterations, so without that call the controls waiting for deletion would pile up.
    ZVBoxUI page;
    page.bkColor = QColor(40, 40, 44);
    page.SetVScrollEnable(true, false);
    for (int r = 0; r < 20; ++r) page.Add(Row(r, skin));
    page.resize(920, 760);
    page.UpdateLayout();
    // Rows are laid out after the page, so that each works from the rectangle the page gave it.
    // The unchecked cast holds because the page was given nothing but boxes from Row.
    for (int i = 0; i < page.GetCount(); ++i) static_cast<ZBoxUI*>(page.GetItem(i))->UpdateLayout();
    page.render(&target);  // the page fills its whole rectangle
    benchmark::DoNotOptimize(target.bits());
    }
    // The children go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Written by hand: 20 rows x 2 groups x 5 controls = 200. Change it together with the row loop
  // or AddControls.
  state.counters["controls"] = 200;
}
BENCHMARK(BM_Page200Controls)->Unit(benchmark::kMillisecond);

// The painting part alone, on a page built once.
void BM_Page200ControlsPaint(benchmark::State& state) {
  const QImage skin = NinePatchPicture();
  QImage target(920, 760, QImage::Format_ARGB32_Premultiplied);
  ZVBoxUI page;
  page.bkColor = QColor(40, 40, 44);
  for (int r = 0; r < 20; ++r) page.Add(Row(r, skin));
  page.resize(920, 760);
  page.UpdateLayout();
  for (int i = 0; i < page.GetCount(); ++i) static_cast<ZBoxUI*>(page.GetItem(i))->UpdateLayout();
  // Nothing changes between iterations, so building and layout stay out of the time.
  for (auto _ : state) {
    page.render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_Page200ControlsPaint)->Unit(benchmark::kMillisecond);

void BM_ListUpdateLayout10000(benchmark::State& state) {
  ZListUI list;
  for (int i = 0; i < 10000; ++i) list.AddItem(new ZControlUI, 30, true);
  list.resize(300, 400);
  list.UpdateLayout();
  // The range is read only after a layout at the final size, so that its half stands for the
  // middle of the list as laid out.
  list.GetVScrollBar()->SetValue(list.GetVScrollBar()->GetRange() / 2, false);
  for (auto _ : state) list.UpdateLayout();
}
BENCHMARK(BM_ListUpdateLayout10000)->Unit(benchmark::kMicrosecond);

// No layout runs here, so the button gets its size by hand, equal to the target's. The painter is
// opened and closed in each iteration and so counts in the time.
void BM_NinePatchButton(benchmark::State& state) {
  ZButton* button = CreateButton("ok", "确定", qRgb(255, 255, 255), 0, 100, 32);
  button->SetBkImageAttr(NinePatchPicture(), "corner='6,6,6,6'");
  button->resize(100, 32);
  QImage target(100, 32, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    button->PaintTo(&p);
  }
  // The button was never added to a box, so it is freed here.
  delete button;
}
BENCHMARK(BM_NinePatchButton)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // These three live on the stack until the benchmarks have run, and are destroyed before the
  // QApplication.
  penpanel::InstalledSkinLookup skin;
  penpanel::InstalledControlDefaults controls;
  penpanel::InstalledOptionGroups optionGroups;
  // QApplication has already taken its own options out of argc and argv, which leaves the rest for
  // the benchmark library.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
