// The key windows' arithmetic as tables: label fitting and anchors of the
// value overlay, the key view's key box, the hidden functions, the dial
// indicator's sector angles and hit tests, and the picker's program list.

#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/pages/keywindows/key_window_math.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/ring_painter.h"
#include "penpanel/widgets/skin_lookup.h"

#include <gtest/gtest.h>

#include <map>

namespace penpanel {
namespace {

TEST(KeyWindowMath, LabelWidthIsTextPlusTenAtMost400) {
  EXPECT_EQ(LabelWidthFor(0), 10);
  EXPECT_EQ(LabelWidthFor(120), 130);
  EXPECT_EQ(LabelWidthFor(390), 400);
  EXPECT_EQ(LabelWidthFor(391), 400);
  EXPECT_EQ(LabelWidthFor(5000), 400);
}

TEST(KeyWindowMath, LabelIsFittedAroundTheBendPoint) {
  const LayoutRect label{100, 40, 200, 60};
  struct Row {
    const char* what;
    QPoint mid1;
    LayoutRect fitted;
  };
  const Row rows[] = {
      {"bend left of the label: grows rightwards from its left", {80, 50}, {100, 40, 160, 60}},
      {"bend right of the label: grows leftwards from its right", {230, 50}, {140, 40, 200, 60}},
      {"bend inside: centred on the bend", {150, 10}, {120, 40, 180, 60}},
      {"bend on the left edge counts as inside", {100, 50}, {70, 40, 130, 60}},
  };
  for (const Row& r : rows) EXPECT_EQ(FitLabelRect(label, r.mid1, 60), r.fitted) << r.what;
}

TEST(KeyWindowMath, AnchorIsTheSideFacingThePoint) {
  const LayoutRect rect{100, 40, 200, 60};  // centre (150, 50)
  struct Row {
    const char* what;
    QPoint p;
    QPoint anchor;
  };
  const Row rows[] = {
      {"above", {150, 0}, {150, 40}},
      {"below", {160, 120}, {150, 60}},
      {"left", {0, 55}, {100, 50}},
      {"right", {400, 45}, {200, 50}},
      {"equal distances go sideways", {120, 20}, {100, 50}},
      {"the centre itself", {150, 50}, {150, 50}},
  };
  for (const Row& r : rows) EXPECT_EQ(GetAnchorPoint(r.p, rect), r.anchor) << r.what;
}

// Two columns of keys, 20..90 and 100..170, with a label 114..270 beside
// the left key: it covers the right key, so it goes to the left key's other
// side, or outward when that side is blocked or off the canvas.
TEST(KeyWindowMath, LabelSettlesClearOfKeysAndLabels) {
  const LayoutRect leftKey{20, 40, 90, 80};
  const LayoutRect rightKey{100, 40, 170, 80};
  const LabelSpot beside{{114, 48, 270, 72}, {90, 60}, {110, 60}};
  const LabelSpot mirrored{{-160, 48, -4, 72}, {20, 60}, {0, 60}};
  const auto asRead = [](const LabelSpot& s) { return s.label; };
  EXPECT_EQ(MirroredSpot(beside, leftKey).label, mirrored.label);
  EXPECT_EQ(MirroredSpot(beside, leftKey).mid1, mirrored.mid1);
  const LabelSpot up{{30, -40, 80, 0}, {55, 40}, {55, 20}};
  EXPECT_EQ(MirroredSpot(up, leftKey).label, (LayoutRect{30, 120, 80, 160}));
  EXPECT_EQ(MirroredSpot(up, leftKey).mid0, QPoint(55, 80));

  struct Row {
    const char* what;
    LabelSpot spot;
    std::vector<LayoutRect> obstacles;
    LayoutRect bounds;
    LayoutRect label;
  };
  const std::vector<Row> rows = {
      {"clear as read", beside, {{300, 0, 400, 200}}, {-500, 0, 1000, 600}, beside.label},
      {"mirrored past the neighbour", beside, {rightKey}, {-500, 0, 1000, 600}, mirrored.label},
      {"mirror off the canvas: pushed past the neighbour", beside, {rightKey}, {0, 0, 1000, 600},
       {174, 48, 330, 72}},
      {"pushed past the neighbour and its label", beside, {rightKey, {174, 48, 250, 72}}, {0, 0, 1000, 600},
       {254, 48, 410, 72}},
      {"nowhere clear: as read", beside, {rightKey}, {0, 0, 300, 600}, beside.label},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SettleLabelSpot(r.spot, leftKey, asRead, r.obstacles, r.bounds).label, r.label) << r.what;
}

TEST(KeyWindowMath, KeyBoxSpansDialsAndExpressKeys) {
  TabletLayout layout;
  EXPECT_EQ(KeyViewKeyBox(layout), (LayoutRect{kKeyBoxStart, kKeyBoxStart, 0, 0})) << "no keys";
  LayoutKey k1, k2, dial;
  k1.rect = {20, 40, 90, 80};
  k2.rect = {25, 300, 95, 340};
  dial.rect = {10, 120, 110, 220};
  layout.hkeys = {k1, k2};
  layout.mkeys = {dial};
  const LayoutRect box = KeyViewKeyBox(layout);
  EXPECT_EQ(box, (LayoutRect{10, 40, 109, 339}));
  // The window's height follows: lowest bottom - highest top + 80.
  EXPECT_EQ(box.bottom - box.top + 81, 340 - 40 + 80);
}

TEST(KeyWindowMath, HiddenFunctionsAreExactValues) {
  for (uint32_t hidden : {0x10000u, 0x20000u, 0x20000000u, 0x40000000u, 0x80000000u})
    EXPECT_TRUE(IsHiddenKeyFunc(hidden)) << std::hex << hidden;
  for (uint32_t shown : {0u, 1u, 0x10001u, 0x10000000u, 0xC0000000u, 0x20000001u})
    EXPECT_FALSE(IsHiddenKeyFunc(shown)) << std::hex << shown;
}

TEST(KeyWindowMath, IndicatorSectorsRunClockwiseFromTheTop) {
  InstalledSkinLookup skin;
  InstalledControlDefaults controls;
  // The indicator's ring: four sectors from 360 - 90 i, turned by 45 degrees.
  ZRingPainter ring(180, 180, 180, 96);
  for (int i = 0; i < 4; ++i) ring.AddArc(ZRingArc(360 - 90 * i, 90, Qt::black, QStringLiteral("MuxFunc:%1").arg(i)));
  ring.Rotate(45);
  const int starts[] = {45, 315, 225, 135};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.GetArc(i)->start, starts[i]) << "sector " << i;
  struct Row {
    const char* what;
    QPoint p;
    const char* arc;  // null: no sector
  };
  const Row rows[] = {
      {"top", {180, 30}, "MuxFunc:0"},
      {"right", {330, 180}, "MuxFunc:1"},
      {"upper part of the right sector, across 0 degrees", {330, 150}, "MuxFunc:1"},
      {"lower part of the right sector", {330, 210}, "MuxFunc:1"},
      {"bottom", {180, 330}, "MuxFunc:2"},
      {"left", {30, 180}, "MuxFunc:3"},
      {"the centre label is no sector", {180, 180}, nullptr},
      {"outside the ring", {5, 5}, nullptr},
  };
  for (const Row& r : rows) {
    ZRingArc* arc = ring.ArcFromPoint(r.p.x(), r.p.y());
    if (!r.arc)
      EXPECT_EQ(arc, nullptr) << r.what;
    else
      EXPECT_TRUE(arc && arc->name == QLatin1String(r.arc)) << r.what << ": " << (arc ? arc->name.toStdString() : "none");
  }
}

class FakeProcesses : public IProcessSource {
 public:
  void GetProcessList(std::vector<ProcessRecord>& out) override {
    for (const auto& [pid, entry] : table) out.push_back({pid, entry.first});
  }
  QString GetProcessPath(uint32_t pid) override { return table.count(pid) ? table[pid].second : QString(); }
  QIcon IconOf(const QString&) override { return {}; }
  std::map<uint32_t, std::pair<QString, QString>> table;
};

TEST(KeyWindowMath, ProgramListFiltersSortsAndDeduplicates) {
  FakeProcesses p;
  p.table = {
      {1, {"kthreadd", ""}},                               // a kernel thread: no executable
      {10, {"krita", "/usr/bin/krita"}},
      {11, {"krita", "/usr/bin/krita"}},                   // a second process of one program
      {12, {"krita", "/usr/bin/Krita"}},                   // differs in case only: its own entry
      {13, {"gimp", "/opt/gimp/bin/gimp"}},
      {20, {"penhost", "/opt/Norvi Tablet/penhost"}},      // the suite's own folder
      {21, {"penpanel", "/opt/Norvi Tablet/penpanel"}},
      {22, {"helper", "/opt/Norvi Tablet Tools/helper"}},  // a sibling folder sharing the prefix
      {30, {"svchost.exe", "/opt/wine/svchost.exe"}},
      {31, {"", "/usr/bin/nameless"}},
  };
  const QStringList paths = CollectProgramPaths(p, QStringLiteral("/opt/Norvi Tablet"));
  EXPECT_EQ(paths, (QStringList{"/opt/Norvi Tablet Tools/helper", "/opt/gimp/bin/gimp", "/usr/bin/Krita", "/usr/bin/krita"}));
  EXPECT_EQ(CollectProgramPaths(p, QStringLiteral("/OPT/norvi tablet/")), paths) << "the own folder's case and slash";
}

TEST(KeyWindowMath, KeyViewColumnsMakeRoomForTheLabelsBeforeThem) {
  // Two columns of two keys (70 wide, 10 apart) and a dial below them.
  const std::vector<QRect> items = {QRect(20, 20, 70, 40), QRect(20, 68, 70, 40), QRect(100, 20, 70, 40),
                                    QRect(100, 68, 70, 40), QRect(30, 480, 120, 60)};
  const std::vector<int> labels = {40, 90, 30, 30, 60};
  const std::vector<int> shifts = KeyViewColumnShifts(items, labels, 10);
  // The right column starts 10 after the widest label of the left one (ending at 89 + 10 + 90).
  EXPECT_EQ(shifts, (std::vector<int>{0, 0, 200 - 100, 200 - 100, 0}));
  // Labels that fit already move nothing.
  EXPECT_EQ(KeyViewColumnShifts({QRect(0, 0, 10, 10), QRect(100, 0, 10, 10)}, {50, 50}, 10),
            (std::vector<int>{0, 0}));
}

TEST(KeyWindowMath, EntryTextDropsEveryExeEnding) {
  EXPECT_EQ(AppItemText("/usr/bin/krita"), "krita");
  EXPECT_EQ(AppItemText("C:\\Tools\\PAINT.EXE"), "PAINT");
  EXPECT_EQ(AppItemText("/w/a.exe.b.exe"), "a.b");
  EXPECT_EQ(AppItemText("/w/Mixed.Exe"), "Mixed.Exe");
}

}  // namespace
}  // namespace penpanel
