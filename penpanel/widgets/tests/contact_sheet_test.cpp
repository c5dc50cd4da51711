// Draws every control of the toolkit in each of its states with the real
// skin (Res.rs, both skins) into the build's screens/ folder, so a person can
// look at the skin, and probes a few pixels of it.

#include "penpanel/base/color_table.h"
#include "penpanel/model/settings.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/data_views.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/ring_painter.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/tree_ctrl.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace penpanel {
namespace {

// Registered during static initialisation, before main runs the tests; GoogleTest owns the
// environment from here on.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using ContactSheet = penpanel_test::WidgetTest;

QColor C(uint32_t rgb) { return OpaqueColor(rgb); }

// Loads one picture of the current skin. A missing picture is reported as a failure that does not
// stop the test, and an empty image is returned, so callers may dereference the result and the
// rest of the sheet is still drawn.
std::unique_ptr<QImage> Skin(const char* name) {
  auto image = LoadSkinImage(name);
  EXPECT_TRUE(image && !image->isNull()) << "missing skin picture " << name;
  return image ? std::move(image) : std::make_unique<QImage>();
}

// One cell of the sheet: a caption and the control as it paints itself.
struct Cell {
  QString caption;
  QImage image;
};

// Collects pictures of controls in the order they are added and lays them out only when composed.
// Each cell holds a finished image, so a control can be changed or destroyed as soon as it has
// been added.
class Sheet {
 public:
  void Add(const QString& caption, QWidget& w) {
    w.ensurePolished();
    // The controls are never shown, so containers would otherwise be drawn before their children
    // have been placed.
    if (auto* box = qobject_cast<ZContainerUI*>(&w)) box->UpdateLayout();
    m_Cells.push_back({caption, penpanel_test::Render(w)});
  }
  void Add(const QString& caption, const QImage& image) { m_Cells.push_back({caption, image}); }
  // Needs at least one cell. The reference may dangle after the next Add, so the probes copy the
  // image.
  const QImage& Last() const { return m_Cells.back().image; }

  // Works in two passes, because the height of the sheet is known only once all cells have been
  // given a place. The first pass wraps cells into rows, the second paints them.
  QImage Compose(const QColor& page, const QColor& text) const {
    constexpr int kWidth = 1500, kGap = 14, kCaption = 20;
    // Flow the cells into rows.
    std::vector<std::pair<QPoint, const Cell*>> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Cell& c : m_Cells) {
      // Narrow controls still get 150 px so that their captions have room. Such cells are 164 px
      // apart, which puts nine in a row: 14 + 9 * 164 = 1490, and a tenth would pass 1500.
      const int w = std::max(c.image.width(), 150);
      if (x + w + kGap > kWidth) {
        x = kGap;
        // A row is as tall as its tallest picture, plus the caption above it and the gap.
        y += rowHeight + kCaption + kGap;
        rowHeight = 0;
      }
      // Points into the cell vector, which does not change while the sheet is composed.
      placed.push_back({QPoint(x, y), &c});
      x += w + kGap;
      rowHeight = std::max(rowHeight, c.image.height());
    }
    QImage out(kWidth, y + rowHeight + kCaption + kGap, QImage::Format_ARGB32);
    out.fill(page);
    QPainter p(&out);
    p.setFont(*GetFont(0));
    for (const auto& [at, c] : placed) {
      p.setPen(text);
      p.drawText(QRect(at.x(), at.y(), std::max(c->image.width(), 150), kCaption), Qt::AlignLeft | Qt::AlignTop,
                 c->caption);
      // The picture starts below its 20 px caption.
      p.drawImage(at + QPoint(0, kCaption), c->image);
    }
    return out;
  }

 private:
  std::vector<Cell> m_Cells;
};

// Writes the look straight into the fields, so a hot or selected control can be drawn without
// mouse events. Each call sets all three, which clears whatever an earlier one left.
void SetLook(ZControlUI& w, int state, bool selected = false, bool checked = false) {
  w.state = state;
  w.selected = selected;
  w.checked = checked;
}

const char* StateName(int state) { return state == 0 ? "normal" : state == 1 ? "hot" : "disabled"; }

// Cells that the test samples later. They are filled while a sheet is drawn and stay valid after
// it is gone, since QImage copies share their data.
struct Probe {
  QImage buttonHot, radioSelected, progress, sliderTrack, msgDlg;
};

// Draws a styled text button in three states, then the picture buttons in two. The hot text button
// is kept for the pixel check.
void Buttons(Sheet& sheet, Probe& probe) {
  const CachedColors& c = Colors();
  for (int state : {0, 1, 2}) {
    ZButton* b = CreateButton("b", "确定", c.Text, 0, 100, 32);
    // The factory returns a plain pointer and the button gets no parent, so this owner deletes it
    // at the end of the pass.
    std::unique_ptr<ZButton> own(b);
    b->bkColor = C(c.Btn_BK);
    b->hotBkColor = C(c.Btn_HotBK);
    b->borderWidth = {1, 1, 1, 1};
    b->borderColor = C(c.Btn_BD);
    b->hotBorderColor = C(c.Btn_HotBD);
    b->radiusX = b->radiusY = 4;
    b->disabledTextColor = C(c.TipText);
    b->resize(100, 32);
    SetLook(*b, state);
    sheet.Add(QString("ZButton %1").arg(StateName(state)), *b);
    // The test samples (8, 16): half way down, and far enough in to miss the 1 px border and the 4
    // px corner.
    if (state == 1) probe.buttonHot = sheet.Last();
  }
  for (const char* name : {"close", "min", "dele", "reset", "clean"}) {
    for (int state : {0, 1}) {
      auto b = std::make_unique<ZButton>();
      b->SetNormalImage(Skin((QString(name) + "_normal.png").toUtf8().constData()));
      b->SetHotImage(Skin((QString(name) + "_hot.png").toUtf8().constData()));
      // The picture was handed over to the button, so its size is read back from there. The button
      // is then exactly as large as its normal picture.
      const QSize size = b->normalImage.image->size();
      b->resize(size);
      SetLook(*b, state);
      sheet.Add(QString("%1 %2").arg(name, StateName(state)), *b);
    }
  }
}

// Draws each kind of option in the four combinations of normal or hot and selected or not, then a
// disabled check box.
void Options(Sheet& sheet, Probe& probe) {
  const CachedColors& c = Colors();
  struct Kind {
    const char* caption;
    const char* normal;
    const char* hot;
    const char* selected;
    // The check box and the radio name their selected picture here again, so hovering does not
    // change them once selected.
    const char* selectedHot;
  } kinds[] = {{"switch", "check_normal.png", "check_hot.png", "check_selected.png", "check_selectedhot.png"},
               {"check box", "check2_normal.png", "check2_normalhot.png", "check2_selected.png", "check2_selected.png"},
               {"radio", "radio_normal.png", "radio_normalhot.png", "radio_selected.png", "radio_selected.png"}};
  for (const Kind& k : kinds) {
    for (auto [state, selected] : {std::pair{0, false}, {1, false}, {0, true}, {1, true}}) {
      ZOptionUI* o = CreateOption("o", "选项", C(c.Text), 2, 120, 28, "");
      std::unique_ptr<ZOptionUI> own(o);
      // The target rectangle is given as left, top, right, bottom: 36 by 20 for the switch and 24
      // by 24 for the others, both centred in the 28 px height. Wrapping one side in QString
      // compares the text; two plain char pointers would compare addresses.
      const QString dest = k.caption == QString("switch") ? "dest='0,4,36,24'" : "dest='0,2,24,26'";
      o->SetNormalImageAttr(*Skin(k.normal), dest);
      o->SetHotImageAttr(*Skin(k.hot), dest);
      o->SetSelectedImageAttr(*Skin(k.selected), dest);
      o->SetSelectedHotImageAttr(*Skin(k.selectedHot), dest);
      // Starts the text at 44, clear of the widest picture, which ends at 36.
      o->textPadding = {44, 0, 0, 0};
      o->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
      o->resize(120, 28);
      SetLook(*o, state, selected);
      sheet.Add(QString("%1 %2%3").arg(k.caption, StateName(state), selected ? " selected" : ""), *o);
      // The picture covers x 0 to 24 and y 2 to 26, so its centre is (12, 14), the pixel the test
      // samples.
      if (k.caption == QString("radio") && selected && state == 0) probe.radioSelected = sheet.Last();
    }
  }
  auto disabled = std::make_unique<ZOptionUI>();
  disabled->SetNormalImageAttr(*Skin("check2_disable.png"), "dest='0,2,24,26'");
  disabled->resize(30, 28);
  sheet.Add("check box disabled", *disabled);
}

// Draws the single-line edit twice, empty to show the hint and then with text, followed by a
// multi-line edit.
void Edits(Sheet& sheet) {
  const CachedColors& c = Colors();
  for (bool withText : {false, true}) {
    ZEditUI* e = CreateEdit("e", c.Text, 2, 200, 36);
    std::unique_ptr<ZEditUI> own(e);
    e->SetBkColor(C(c.ParagraphBK));
    e->bkColor = C(c.ParagraphBK);
    e->borderWidth = {1, 1, 1, 1};
    e->borderColor = C(c.Edit_BD);
    e->radiusX = e->radiusY = 4;
    e->SetHintText("请输入按键名称", C(c.TipText));
    if (withText) e->SetText("画笔 1", false);
    e->resize(200, 36);
    sheet.Add(withText ? "ZEditUI text" : "ZEditUI hint", *e);
  }
  ZRichEditUI* r = CreateRichEdit("r", C(c.Text), 2, 200, 70);
  std::unique_ptr<ZRichEditUI> own(r);
  r->SetBkColor(C(c.ParagraphBK));
  r->SetText("Ctrl+Shift+Z\n撤销上一步");
  r->resize(200, 70);
  sheet.Add("ZRichEditUI", *r);
}

// Draws the sliders, scroll bars and progress bars at fixed values, and keeps a slider and a
// progress bar for the pixel checks.
void Values(Sheet& sheet, Probe& probe) {
  const CachedColors& c = Colors();
  for (int state : {0, 1, 2}) {
    ZSliderUI s(1, true);
    s.resize(200, 24);
    // In a 200 by 24 slider these insets leave a track 4 px high, y 10 to 13. The test samples
    // (40, 12), so the value must keep the filled part beyond x 40.
    s.trackInset = {8, 10, 8, 10};
    s.trackColor = C(c.Color_Norvi);
    s.trackHotColor = C(c.Btn_HotBD).lighter(120);
    s.bkColor = C(c.SliderBK);
    s.extraColor = C(c.Zplateshortcutpage_PadB_rotate_disable);
    s.thumbColor = c.Text;
    s.thumbWidth = s.thumbHeight = 16;
    s.tickCount = 4;
    s.value = 60;
    // The disabled look comes from the widget's enabled flag, not from the state, which stays at
    // normal.
    s.state = state == 1 ? 1 : 0;
    s.setEnabled(state != 2);
    sheet.Add(QString("ZSliderUI %1").arg(StateName(state)), s);
    if (state == 0) probe.sliderTrack = sheet.Last();
  }
  ZSliderUI v(ZSliderUI::kVertical, true);
  v.resize(24, 120);
  v.trackInset = {10, 8, 10, 8};
  v.trackColor = C(c.Color_Norvi);
  v.thumbColor = c.Text;
  v.value = 30;
  sheet.Add("vertical slider", v);

  for (int kind : {ZScrollBarUI::kVertical, ZScrollBarUI::kHorizontal}) {
    ZScrollBarUI bar(kind, nullptr);
    bar.resize(kind == ZScrollBarUI::kVertical ? QSize(10, 120) : QSize(160, 10));
    bar.SetRange(100);
    bar.SetValue(40, false);
    sheet.Add(kind == ZScrollBarUI::kVertical ? "ZScrollBarUI vertical" : "ZScrollBarUI horizontal", bar);
  }
  ZHProgressBar h;
  h.resize(200, 8);
  h.bkColor = C(c.SliderBK);
  h.SetFillColor(c.Color_Norvi);
  // Progress values count to 10000, so 6500 is 65 percent and fills 130 of the 200 px. The test's
  // sample at x 60 lies well inside the fill.
  h.SetValue(6500);
  sheet.Add("ZHProgressBar 65%", h);
  probe.progress = sheet.Last();
  ZVProgressBar vp;
  vp.resize(12, 100);
  vp.bkColor = C(c.SliderBK);
  vp.SetFillColor(c.Color_Norvi);
  vp.SetValue(4000);
  sheet.Add("ZVProgressBar 40%", vp);
}

void Containers(Sheet& sheet) {
  const CachedColors& c = Colors();
  ZVBoxUI box;
  box.bkColor = C(c.ParagraphBK);
  box.radiusX = box.radiusY = 6;
  box.SetPadding(12, 8, 12, 8);
  box.SetVScrollEnable(true, false);
  // The six 30 px labels alone are 180 px high, 40 more than the box, so the scroll position set
  // below can be reached. Lines go only between labels, not after the last.
  for (int i = 0; i < 6; ++i) {
    box.Add(CreateLabel("", QString("第 %1 行").arg(i + 1), c.Text, 2, 0, 30));
    if (i < 5) box.AddLine(c.HLine, 0, 0, 1);
  }
  box.resize(220, 140);
  // The scroll range comes from the layout, so this has to run before the position is set.
  box.UpdateLayout();
  box.SetVScrollPos(40);
  sheet.Add("ZVBoxUI scrolled", box);

  // The combo closed and open (its list drawn below it in a host).
  for (bool open : {false, true}) {
    QWidget host;
    // The open list starts at 5 + 30 = 35. Its five rows would need 150 px but are capped at 120,
    // so it ends at 155 and fits in the 170 px host.
    host.resize(220, open ? 170 : 40);
    SetWidgetBkColor(&host, C(c.SettingPageBK));
    // The host is both the window in which the list opens and the combo's parent, so it deletes
    // the combo on each pass.
    auto* combo = new ZCombUI(host, &host);
    combo->setGeometry(10, 5, 180, 30);
    combo->bkColor = C(c.Btn_BK);
    combo->borderWidth = {1, 1, 1, 1};
    combo->borderColor = C(c.Btn_BD);
    combo->radiusX = combo->radiusY = 4;
    combo->textColor = C(c.Text);
    combo->fontIndex = 2;
    combo->AddIconItem(std::make_unique<sIconItem>(Skin("down.png"), -28, 0, -1, -1, 0, 0, 0, 0), "arrow");
    ZListUI* list = combo->GetList();
    list->dropMaxHeight = 120;
    list->bkColor = C(c.ParagraphBK);
    for (int i = 0; i < 5; ++i) {
      ZOptionUI* o = CreateOption("", QString("选项 %1").arg(i + 1), C(c.Text), 2, 0, 0, "sheet-combo");
      o->selectedBkColor = C(c.SwitchOptHotBK);
      o->selectedTextColor = C(c.Color_Norvi);
      combo->AddItem(o, 30, true);
    }
    // Selected before opening, so both cells show the chosen text and the open list marks its
    // second row.
    combo->SetCurSel(1, false);
    if (open) combo->ShowDropDown(true);
    sheet.Add(open ? "ZCombUI open" : "ZCombUI", host);
    // Leaves no list open when the host is destroyed. The combo that was never opened takes the
    // call as well.
    combo->ShowDropDown(false);
  }
}

// Draws the dialogs without running them, then a menu bar and a tab control. Nothing here is
// modal, so no timer or event loop is needed.
void Windows(Sheet& sheet, Probe& probe) {
  const CachedColors& c = Colors();
  ZMsgDlg dlg(nullptr, ZMsgDlg::kOK | ZMsgDlg::kCancel);
  dlg.FitToText();
  sheet.Add("ZMsgDlg", dlg);
  probe.msgDlg = sheet.Last();
  ZMsgDlg okOnly(nullptr, ZMsgDlg::kOK);
  okOnly.title->SetText("新版本下载完毕");
  okOnly.text->SetText("是否立即安装？");
  // The height depends on the text, so the fit comes after the texts have been replaced.
  okOnly.FitToText();
  sheet.Add("ZMsgDlg OK only", okOnly);
  ZTipDlg tip("提示", "设备已断开", ZTipDlg::kOK | ZTipDlg::kCancel);
  tip.resize(400, 200);
  sheet.Add("ZTipDlg", tip);

  // The bar needs a window to belong to, so a plain frame holds it and is drawn in its place.
  QWidget frame;
  frame.resize(300, 28);
  auto* bar = new ZMenuBar(frame, &frame);
  bar->setGeometry(0, 0, 300, 28);
  bar->bkColor = C(c.MainWindow_BkColor);
  auto* min = new ZButton(bar);
  min->SetNormalImage(Skin("min_normal.png"));
  min->setGeometry(220, 0, 40, 28);
  auto* close = new ZButton(bar);
  close->SetNormalImage(Skin("close_hotR.png"));
  close->setGeometry(260, 0, 40, 28);
  sheet.Add("ZMenuBar", frame);

  ZTabCtrl tabs;
  tabs.resize(200, 80);
  tabs.GetTabWidget()->addTab(new QLabel("页面 1"), "1");
  tabs.GetTabWidget()->addTab(new QLabel("页面 2"), "2");
  tabs.SetCurSel(1);
  sheet.Add("ZTabCtrl page 2", tabs);
}

// Draws a ring of eight arcs of 45 degrees, which together make the full circle, inside a 220 px
// canvas centred on (110, 110).
void Rings(Sheet& sheet) {
  const CachedColors& c = Colors();
  ZCanvasUI canvas;
  canvas.resize(220, 220);
  ZRingPainter ring(110, 110, 100, 46);
  ring.ringColor = C(c.ParagraphBK);
  ring.borderColor = C(c.HLine);
  const char* labels[] = {"撤销", "画笔", "橡皮", "缩放", "旋转", "平移", "保存", "切换"};
  for (int i = 0; i < 8; ++i) {
    ZRingArc arc(i * 45, 45, C(c.Color_Norvi), QString::number(i));
    arc.bkColor = C(c.SwitchOptBK);
    arc.hotBkColor = C(c.SwitchOptHotBK);
    arc.textColor = C(c.Text);
    arc.fontIndex = 0;
    arc.SetText(labels[i]);
    // Hot and selected are put on different arcs so that both looks can be seen in one picture.
    arc.state = i == 2 ? 1 : 0;
    arc.selected = i == 5;
    ring.AddArc(arc);
  }
  // The lambda holds the ring by reference. That holds up because the canvas paints inside the Add
  // call below, while the ring is still in scope; a paint after this function would use a dead
  // object.
  canvas.SetPaintCallback([&ring](ZCanvasUI*, QPainter* p, const QRect&, void*) { ring.PaintRing(p); }, nullptr);
  sheet.Add("ZRingPainter hot + selected", canvas);
}

// Draws the same picture in both view modes, then a small tree with one selected and one hot item.
void Views(Sheet& sheet) {
  const CachedColors& c = Colors();
  for (int mode : {ZImgView::kFit, ZImgView::kNatural}) {
    ZImgView view;
    view.resize(160, 100);
    view.fillColor = C(c.ParagraphBK);
    view.borderWidth = {1, 1, 1, 1};
    view.borderColor = C(c.HLine);
    view.mode = mode;
    view.SetImage(Skin("DefImg.png"));
    sheet.Add(mode == ZImgView::kFit ? "ZImgView fit" : "ZImgView natural", view);
  }
  ZTreeCtrl tree;
  tree.resize(200, 140);
  ZTreeItem* root = tree.AddItem("设备");
  tree.AddChild(root, "快捷键");
  // The look is set through the returned item, without a click or a hover.
  tree.AddChild(root, "笔设置")->look = ZTreeItem::kSelected;
  tree.AddItem("关于")->look = ZTreeItem::kHot;
  sheet.Add("ZTreeCtrl", tree);
}

// Draws one whole sheet in the given skin and saves it. The skin folder must be chosen first, as
// the colour table is read from it, and both must be in place before any control is made, because
// the controls take their colours and pictures while they are built.
void DrawSheet(const QString& skinName, const QString& file, Probe& probe) {
  SetSkinFolder(SkinFolderFor(skinName == "UI" ? 1 : 0));
  // A failed ASSERT leaves only this function. The caller goes on with empty probe images, so its
  // pixel checks fail as well.
  ASSERT_TRUE(SetColorTable(GetSkinJson("Color.json")));
  // A process-wide default, so it is set again for each skin before the first scroll bar is drawn.
  DefaultScrollThumbColor() = skinName == "UI" ? QColor(68, 68, 72) : QColor(210, 213, 218);
  Sheet sheet;
  Buttons(sheet, probe);
  Options(sheet, probe);
  Edits(sheet);
  Values(sheet, probe);
  Containers(sheet);
  Windows(sheet, probe);
  Rings(sheet);
  Views(sheet);
  const QImage out = sheet.Compose(C(Colors().SettingPageBK), C(Colors().Text));
  // Saving an image does not create folders, so the path is made first.
  QDir().mkpath(PENSUITE_SCREENS_DIR);
  ASSERT_TRUE(out.save(QString(PENSUITE_SCREENS_DIR) + "/" + file));
}

TEST_F(ContactSheet, EveryControlInBothSkins) {
  // The real pack is looked up in the folder named by this variable. When it is unset the path
  // becomes just /Res.rs.
  const QByteArray bin = qgetenv("PENSUITE_BIN_DIR");
  ASSERT_TRUE(OpenSkinPack(QString::fromLocal8Bit(bin) + "/Res.rs"));
  for (const char* skin : {"UI", "UI_light"}) {
    Probe probe;
    DrawSheet(skin, QString("widgets_%1.png").arg(skin), probe);
    // Fetched after the drawing, which has loaded the colours of this skin, so each sheet is
    // compared with its own table.
    const CachedColors& c = Colors();
    // Adds the skin's name to failure messages, since the same checks run for both.
    SCOPED_TRACE(skin);
    // A hot button shows the hot fill inside its rounded frame.
    EXPECT_EQ(probe.buttonHot.pixel(8, 16), C(c.Btn_HotBK).rgba());
    // A selected radio's dot is the accent colour.
    EXPECT_EQ(probe.radioSelected.pixel(12, 14), C(c.Color_Norvi).rgba());
    // The progress fill and the slider's filled track.
    EXPECT_EQ(probe.progress.pixel(60, 4), C(c.Color_Norvi).rgba());
    EXPECT_EQ(probe.sliderTrack.pixel(40, 12), C(c.Color_Norvi).rgba());
    // The message dialog's box in the skin's dialog colour.
    EXPECT_EQ(probe.msgDlg.pixel(15, 60), C(GetColor("ZMsgDlg_BkColor")).rgba());
  }
}

}  // namespace
}  // namespace penpanel
