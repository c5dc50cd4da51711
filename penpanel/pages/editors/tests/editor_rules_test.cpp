// The editors' rules as tables: the group a record opens on, the capture
// state machine, the groups a key is offered, placement, the name cut and the
// dial editor's titles and class options.

#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/editor_rules.h"
#include "penpanel/pages/editors/key_capture.h"
#include "penpanel/shell/input_hook.h"

#include <gtest/gtest.h>

#include <vector>

namespace penpanel {
namespace {

// The bits aren't tested in numeric order, and the rows with two bits pin the order down. 0x402
// has the text bit 0x400 and the mouse bit 0x2 and opens text; 0x14 opens the switch page ahead of
// multimedia; 0x10000008 opens the virtual keyboard ahead of running a program. Bits without a
// group, such as 0x40, end at no function, as does 0.
TEST(KeyEditorRules, TheFirstFunctionBitInOrderChoosesTheGroup) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x1, "ZKeySettingPage_COptionUI_KeyBordPage"},   {0x11, "ZKeySettingPage_COptionUI_KeyBordPage"},
      {0x402, "ZKeySettingPage_COptionUI_TextPage"},     {0x2, "ZKeySettingPage_COptionUI_MouseKeyPage"},
      {0x14, "ZKeySettingPage_COptionUI_SwitchPage"},    {0x10, "ZKeySettingPage_COptionUI_MultimediaPage"},
      {0x20, "ZKeySettingPage_COptionUI_ShowUIWndPage"}, {0x180, "ZKeySettingPage_COptionUI_PreciseMode"},
      {0x100, "ZKeySettingPage_COptionUI_Scroll"},       {0x10000008, "ZKeySettingPage_COptionUI_VKeyboard"},
      {0x8, "ZKeySettingPage_COptionUI_RunAppPage"},     {0x200, "ZKeySettingPage_COptionUI_FixedPressPage"},
      {0, "ZKeySettingPage_COptionUI_NoFunctionPage"},   {0x40, "ZKeySettingPage_COptionUI_NoFunctionPage"},
      {0x10000, "ZKeySettingPage_COptionUI_NoFunctionPage"}, {0x20000, "ZKeySettingPage_COptionUI_NoFunctionPage"},
      {0x80000000, "ZKeySettingPage_COptionUI_NoFunctionPage"}};
  for (const auto& [func, header] : cases) EXPECT_EQ(KeyGroupHeaderFor(func), header) << std::hex << func;
}

// One row of a capture table: a key message with its virtual-key code, then the expected result.
// mask and key count for rows with add set; elsewhere they are just filled with 0.
struct Step {
  uint32_t message;
  uint32_t vk;
  bool add;
  uint16_t mask;
  uint32_t key;
};

// Feeds all the steps to a single state, so the result of a row depends on the rows before it, and
// a new sequence needs its own call. The name and step number in the message lead back to the row
// that failed.
void RunSteps(const char* name, const std::vector<Step>& steps) {
  KeyCaptureState state;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const CapturedKey k = CaptureStep(state, s.message, s.vk);
    EXPECT_EQ(k.add, s.add) << name << " step " << i;
    // An event that adds nothing has no meaningful mask or key, so they aren't compared.
    if (!s.add) continue;
    EXPECT_EQ(k.mask, s.mask) << name << " step " << i;
    EXPECT_EQ(k.key, s.key) << name << " step " << i;
  }
}

// Short names keep the tables readable. Windows sends the SYS variants for keys pressed while Alt
// is held, so both pairs must be handled alike.
constexpr uint32_t D = WM_KEYDOWN, SD = WM_SYSKEYDOWN, U = WM_KEYUP, SU = WM_SYSKEYUP;

// Held modifiers add up: Ctrl gives 1, Shift makes it 3, and A is then reported as key 65 with
// mask 3. A modifier reports key 0, meaning that the mask changes and no key joins the list.
// Releases report nothing.
TEST(KeyCapture, ModifiersSetTheMaskAndAnyOtherKeyIsAddedWithIt) {
  RunSteps("Ctrl+Shift+A", {{D, 162, true, 1, 0}, {D, 160, true, 3, 0}, {D, 65, true, 3, 65},
                            {U, 65, false, 0, 0}, {U, 160, false, 0, 0}, {U, 162, false, 0, 0}});
  RunSteps("Win alone", {{D, 91, true, 8, 0}, {U, 91, false, 0, 0}});
  RunSteps("right Alt as a system key", {{SD, 165, true, 4, 0}, {SD, 115, true, 4, 115}, {SU, 115, false, 0, 0}});
  // A key clears the held flags: the next key goes without them unless the
  // modifier repeats.
  RunSteps("flags cleared", {{D, 162, true, 1, 0}, {D, 67, true, 1, 67}, {U, 67, false, 0, 0}, {D, 86, true, 0, 86}});
  // Code 17 is still reported, but with mask 0 and key 0, so the C after it comes without Ctrl.
  RunSteps("generic codes only set no flag", {{D, 17, true, 0, 0}, {D, 67, true, 0, 67}});
}

TEST(KeyCapture, AutoRepeatAddsNothingUntilTheKeyIsReleased) {
  // A repeating modifier is reported each time. That does no harm, as it sets the same flag again
  // and carries no key.
  RunSteps("held Ctrl repeating", {{D, 162, true, 1, 0}, {D, 162, true, 1, 0}, {D, 162, true, 1, 0}});
  // The first press of C counts, the repeats don't, and the release makes C count again.
  RunSteps("held C repeating", {{D, 67, true, 0, 67}, {D, 67, false, 0, 0}, {D, 67, false, 0, 0},
                                {U, 67, false, 0, 0}, {D, 67, true, 0, 67}});
  RunSteps("another key while one is held", {{D, 67, true, 0, 67}, {D, 86, true, 0, 86}, {D, 86, false, 0, 0}});
}

// The limit is 16 keys. The first call past it brings a key with Ctrl and the second brings Win
// alone; both are refused, and the mask must still be 0. The function takes lists of either
// element type, 32-bit codes or the dial's bytes.
TEST(KeyCapture, AFullListTakesNeitherKeysNorModifiers) {
  std::vector<int32_t> keys;
  uint16_t mask = 0;
  for (uint32_t k = 0; k < 16; ++k) EXPECT_TRUE(AddCapturedKeyTo(keys, mask, {true, 0, 0x41 + k}));
  EXPECT_FALSE(AddCapturedKeyTo(keys, mask, {true, kModCtrl, 0x70}));
  EXPECT_FALSE(AddCapturedKeyTo(keys, mask, {true, kModWin, 0}));
  EXPECT_EQ(keys.size(), 16u);
  EXPECT_EQ(mask, 0);
  std::vector<uint8_t> dial;
  // With room in the list, a modifier alone is accepted: the mask changes and the list stays
  // empty.
  EXPECT_TRUE(AddCapturedKeyTo(dial, mask, {true, kModCtrl, 0}));
  EXPECT_TRUE(dial.empty());
  EXPECT_EQ(mask, kModCtrl);
}

// The source numbers are the kKeySource constants: express key, on-screen key, pen button. In
// these rows the eraser is offered to pen buttons alone, and a pen button gets the fixed press
// group with placement 2 but not with 1. The NORVI_DEV01 model cuts the choice to the mouse group,
// whatever the source.
TEST(KeyEditorRules, GroupsOfferedPerSourceModelAndPlacement) {
  struct Case {
    int source;
    const char* model;
    int kind;
    KeyGroupsShown shown;
  };
  // mouse, tool, switchScreen, switchBrush, eraser, precise, scroll, vkeyboard, fixedPress
  const Case cases[] = {
      {0, "GRP007_DEV16", 0, {true, true, true, true, false, true, true, true, true}},
      {1, "GRP007_DEV16", 2, {false, true, true, true, false, false, false, false, false}},
      {2, "GRP007_DEV16", 2, {true, true, true, false, true, true, false, true, true}},
      {2, "GRP007_DEV16", 1, {true, true, true, false, true, true, false, true, false}},
      {0, "NORVI_DEV01", 3, {true, false, false, false, false, false, false, false, false}},
      {2, "NORVI_DEV01", 2, {true, false, false, false, false, false, false, false, false}},
      {1, "NORVI_DEV02", 2, {false, false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyGroupsFor(c.source, c.model, c.kind), c.shown) << c.source << " " << c.model << " " << c.kind;
}

// For a 1280 by 800 window the defaults are x = 1280 - 400 = 880 and y = 222 / 2 - 10 = 101.
// Placements 0 and 1 reopen where the user dragged the editor. Placement 2 ignores that and stays
// at x = 100, and an unknown placement such as 5 leaves the editor where it is.
TEST(KeyEditorRules, OpeningPositions) {
  const QPoint none(kNotRemembered, kNotRemembered), dragged(40, 50), current(7, 8);
  struct Case {
    int kind;
    QPoint remembered;
    QPoint expected;
  };
  const Case cases[] = {{0, none, {1280 - 400, (800 - 578) / 2 - 10}},
                        {0, dragged, dragged},
                        {1, dragged, dragged},
                        {3, none, {880, 101}},
                        {2, dragged, {100, 101}},
                        {5, dragged, current}};
  for (const Case& c : cases)
    EXPECT_EQ(EditorOpenPos(c.kind, c.remembered, current, 1280, 800, 370, 578), c.expected) << c.kind;
  // (H - h) / 2 truncates toward zero for a main window lower than the editor.
  EXPECT_EQ(EditorOpenPos(0, none, current, 1000, 577, 370, 578).y(), -10);
  // Dragging is limited to 0 at the top and left, and at the right and bottom to the point where
  // half the editor is outside: 1000 - 185 = 815 and 700 - 289 = 411. A position between the
  // limits passes unchanged.
  EXPECT_EQ(ClampDragPos(-5, -7, 1000, 700, 370, 578), QPoint(0, 0));
  EXPECT_EQ(ClampDragPos(900, 600, 1000, 700, 370, 578), QPoint(1000 - 185, 700 - 289));
  EXPECT_EQ(ClampDragPos(300, 60, 1000, 700, 370, 578), QPoint(300, 60));
}

// The width function is passed in, so the rule is tested with made-up character widths and needs
// no font.
TEST(KeyEditorRules, LongNamesAreCutToTheirLongestFittingPrefixOfTenCharactersOrMore) {
  const auto width = [](const QString& s) { return static_cast<int>(s.size()) * 16; };  // 16 px a character
  const QString hint = QString::fromUtf8("点击重命名");
  struct Case {
    QString text;
    QString shown;
    QString tooltip;
  };
  // At 16 pixels a character, 11 characters take 176 pixels and fit, while 12 take 192 and don't.
  // So 12 and 30 characters are both cut to 11. The tooltip stays empty even for a name that was
  // cut.
  const Case cases[] = {{QString(11, 'a'), QString(11, 'a'), ""},          // 176 px fits
                        {QString(30, 'a'), QString(11, 'a'), ""},          // cut to 176 px
                        {QString(10, 'a'), QString(10, 'a'), ""},
                        {QString(12, 'a'), QString(11, 'a'), ""}};
  for (const Case& c : cases) {
    const NameCut cut = CutNameToWidth(c.text, hint, width);
    EXPECT_EQ(cut.text, c.shown) << c.text.size();
    EXPECT_EQ(cut.tooltip, c.tooltip);
    EXPECT_EQ(cut.cut, c.text != c.shown);
  }
  // Ten characters, the shortest prefix tried, already take 200 pixels here. As no allowed prefix
  // fits, the name comes back whole and isn't marked as cut.
  const auto wide = [](const QString& s) { return static_cast<int>(s.size()) * 20; };  // 10 characters: 200 px
  EXPECT_EQ(CutNameToWidth(QString(30, 'w'), hint, wide).text, QString(30, 'w'));
  EXPECT_FALSE(CutNameToWidth(QString(30, 'w'), hint, wide).cut);
  // The hint has five characters, fewer than the minimum for a cut. When it is too wide, it is
  // given as the tooltip so that the user can still read it.
  const auto hintWide = [](const QString&) { return 500; };
  EXPECT_EQ(CutNameToWidth(hint, hint, hintWide).tooltip, hint);
}

// A touch surface has no title, so its source is an empty string. The direction labels come as a
// pair, clockwise or upward first.
TEST(DialEditorRules, TitlesLabelsAndClassOptions) {
  EXPECT_EQ(DialTitleSource(kMKeyTypeScroller), QString::fromUtf8("Scroller设置"));
  EXPECT_EQ(DialTitleSource(kMKeyTypeTouchSurface), QString());
  EXPECT_EQ(DialDirectionSources(kMKeyTypeScroller),
            (QStringList{QString::fromUtf8("向上滚动"), QString::fromUtf8("向下滚动")}));
  EXPECT_EQ(DialDirectionSources(kMKeyTypeTouchRing),
            (QStringList{QString::fromUtf8("顺时针"), QString::fromUtf8("逆时针")}));
  // Class 5 is the application class, where the name picks the option; the other rows leave the
  // name empty. A class outside the known range, such as 9, falls back to no function.
  const std::tuple<int, const char*, const char*> cases[] = {
      {0, "", "ZDialSettingPage_COptionUI_NoFunctionPage"},
      {1, "", "ZDialSettingPage_COptionUI_DefaultPage"},
      {2, "", "ZDialSettingPage_COptionUI_KeyBordPage"},
      {3, "", "ZDialSettingPage_COptionUI_MouseKeyPage"},
      {4, "", "ZDialSettingPage_COptionUI_MultimediaPage"},
      {5, "Photoshop", "ZDialSettingPage_COptionUI_PhotoshopPage"},
      {5, "Lightroom", "ZDialSettingPage_COptionUI_LigtroomPage"},
      {5, "Premiere Pro", "ZDialSettingPage_COptionUI_PremierePage"},
      {5, "Clip Studio Paint", "ZDialSettingPage_COptionUI_ClipStudioPaintPage"},
      {5, "TVPaint Animation", "ZDialSettingPage_COptionUI_TVPaintAnimationPage"},
      {5, "photoshop", "ZDialSettingPage_COptionUI_NoFunctionPage"},  // compared exactly
      {9, "", "ZDialSettingPage_COptionUI_NoFunctionPage"}};
  for (const auto& [cls, app, option] : cases) EXPECT_EQ(DialClassOptionFor(cls, app), option) << cls << app;
  // The item's object name joins the application and the function's Chinese source text with an
  // underscore. The dial editor tests find quick function options by this name, so changing the
  // format or the text breaks their lookups.
  EXPECT_EQ(MakeAppQuickFuncItemName("Photoshop", QString::fromUtf8("画笔尺寸")),
            QString::fromUtf8("ZDialSettingPage_COptionUI_AppQuickFuncItem:Photoshop_画笔尺寸"));
}

}  // namespace
}  // namespace penpanel
