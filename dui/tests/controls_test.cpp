// The kit's controls painted for real into images: skin pictures and their
// slicing, text style bits, the tool programs' picture control and wrapping
// label, options and buttons with their notifications.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include "dui/paint_manager.h"
#include "dui/render.h"
#include "dui/tool_controls.h"
#include "dui/tests/qt_app.h"
#include "dui/tests/skin_zip.h"

namespace dui {
namespace {

class Recorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override { seen.push_back(msg.sType + ":" + msg.pSender->GetName()); }
  QStringList seen;
};

// Paints a tree of `size` into an image.
QImage Render(CPaintManagerUI& pm, const QSize& size) {
  pm.SetClientSize(size);
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  pm.GetRoot()->DoPaint(p, QRect(QPoint(0, 0), size));
  return img;
}

class DuiControls : public ::testing::Test {
 protected:
  void SetUp() override { dui_test::App(); }
};

TEST_F(DuiControls, PremultiplyAlphaScalesColourBytes) {
  QImage img(1, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(50, 100, 200, 128));  // B 200, G 100, R 50, A 128
  PremultiplyAlpha(img);
  const uint32_t px = reinterpret_cast<const uint32_t*>(img.constScanLine(0))[0];
  EXPECT_EQ(px, (128u << 24) | (25u << 16) | (50u << 8) | 100u);
  QImage rgb(1, 1, QImage::Format_RGB888);
  rgb.fill(Qt::red);
  PremultiplyAlpha(rgb);  // other depths untouched
  EXPECT_EQ(rgb.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(DuiControls, SkinArchiveImagesWithCornersAndDest) {
  // a 60 x 26 picture: red left half, blue right half, a green 10 x 5 top-left corner
  QImage pic(60, 26, QImage::Format_ARGB32);
  pic.fill(Qt::blue);
  {
    QPainter pp(&pic);
    pp.fillRect(0, 0, 30, 26, Qt::red);
    pp.fillRect(0, 0, 10, 5, Qt::green);
  }
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    pic.save(&b, "PNG");
  }
  CPaintManagerUI pm;
  ASSERT_TRUE(pm.SetResourceZip(dui_test::MakeZip({{"UI/bk.png", png}})));
  auto* root = new CVerticalLayoutUI;
  auto* c = new CControlUI;
  c->SetBkImage("file='UI/bk.png'  corner='10,5,10,5'");
  root->Add(c);
  pm.AttachDialog(root);
  QImage img = Render(pm, QSize(200, 32));
  // the corner keeps its 10 x 5 pixels; the middle stretches
  EXPECT_EQ(img.pixelColor(9, 4), QColor(Qt::green));
  EXPECT_EQ(img.pixelColor(11, 4), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(9, 6), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(90, 16), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(110, 16), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(195, 30), QColor(Qt::blue));

  c->SetBkImage("file='UI/bk.png'  dest='10,4,34,28'");
  img = Render(pm, QSize(200, 32));
  EXPECT_EQ(img.pixelColor(5, 16).alpha(), 0);
  EXPECT_EQ(img.pixelColor(12, 16), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(40, 16).alpha(), 0);

  // a missing picture draws nothing and is not an error
  c->SetBkImage("UI/none.png");
  img = Render(pm, QSize(200, 32));
  EXPECT_EQ(img.pixelColor(12, 16).alpha(), 0);
}

TEST_F(DuiControls, PictureControlWithSkinImagePaintsLikePlainControl) {
  CPaintManagerUI pm;
  ASSERT_TRUE(pm.SetResourceZip(dui_test::MakeZip({{"UI/install.png", dui_test::PngBytes({20, 12}, Qt::green)}})));
  auto* root = new CHorizontalLayoutUI;
  auto* plain = new CControlUI;
  plain->SetBkImage("UI/install.png");
  auto* z = new ZControlUI;
  z->SetBkImage("UI/install.png");
  root->Add(plain);
  root->Add(z);
  pm.AttachDialog(root);
  QImage img = Render(pm, QSize(200, 120));
  EXPECT_EQ(img.copy(0, 0, 100, 120), img.copy(100, 0, 100, 120));
  EXPECT_EQ(img.pixelColor(150, 60), QColor(Qt::green));
}

TEST_F(DuiControls, PictureControlImageFileAndResourceRules) {
  QTemporaryDir dir;
  const QString file = dir.filePath("pic.png");
  QImage pic(10, 20, QImage::Format_ARGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(file));
  CPaintManagerUI pm;
  auto* root = new CHorizontalLayoutUI;
  auto* z = new ZControlUI;
  z->SetBkImage(file);
  z->m_bUseBitmapCache = false;
  z->m_nKeepAspect = 1;
  root->Add(z);
  pm.AttachDialog(root);
  // keep-aspect: 10 x 20 in 100 x 100 is 50 x 100, centred
  QImage img = Render(pm, QSize(100, 100));
  EXPECT_EQ(img.pixelColor(10, 50).alpha(), 0);
  EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::red));
  // cached: the first paint fills the cache, the second draws from it
  z->m_bUseBitmapCache = true;
  z->m_nKeepAspect = 0;
  Render(pm, QSize(100, 100));
  img = Render(pm, QSize(100, 100));
  EXPECT_EQ(img.pixelColor(10, 50), QColor(Qt::red));
  // an own image wins over everything
  z->m_pImage = std::make_unique<QImage>(4, 4, QImage::Format_ARGB32);
  z->m_pImage->fill(Qt::blue);
  img = Render(pm, QSize(100, 100));
  EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
  // a PNG resource number with no loader falls back to the standard painting
  z->m_pImage.reset();
  z->m_nPngResource = 5;
  z->SetBkImage("");
  SetResourceLoader([](const char* type, int id) {
    return QByteArray(id == 5 && QByteArray(type) == "PNG" ? dui_test::PngBytes({2, 2}, Qt::green) : QByteArray());
  });
  img = Render(pm, QSize(100, 100));
  EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::green));
  SetResourceLoader(nullptr);
}

TEST_F(DuiControls, MultilineLabelWrapsOnlyWhenTooWide) {
  CPaintManagerUI pm;
  pm.AddFont("微软雅黑", 12, false, false, false);
  auto* root = new CVerticalLayoutUI;
  auto* label = CreateMultilineLabel("m", "short", 0, 0, 0xff000000, 0);
  root->Add(label);
  pm.AttachDialog(root);
  EXPECT_EQ(label->GetTextStyle(), kMultilineTextStyle);
  const int w = label->MeasureText("short").width();
  EXPECT_GT(w, 10);
  EXPECT_EQ(label->ChooseStyle("short", w + 10) & (DT_SINGLELINE | DT_WORDBREAK), DT_SINGLELINE);
  const QString long_ = "驱动安装错误，请关闭安全软件或冲突程序后重试";
  EXPECT_EQ(label->ChooseStyle(long_, 100) & (DT_SINGLELINE | DT_WORDBREAK), DT_WORDBREAK);
  // painted: the wrapped text takes more than one line
  label->SetText(long_);
  QImage img = Render(pm, QSize(100, 120));
  int firstRow = -1, lastRow = -1;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (img.pixelColor(x, y).alpha() > 0) {
        if (firstRow < 0) firstRow = y;
        lastRow = y;
        break;
      }
    }
  }
  EXPECT_GT(lastRow - firstRow, 20);
}

TEST_F(DuiControls, TextStyleBitsBecomeQtFlags) {
  struct Row {
    uint32_t style;
    int flags;
  };
  const std::vector<Row> rows = {
      {0x8025, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
      {0x24, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine},
      {0x26, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine},
      {0x20, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine},
      {0x15, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap},
      {5, Qt::AlignHCenter | Qt::AlignTop},
  };
  for (const Row& r : rows) EXPECT_EQ(CRenderEngine::QtTextFlags(r.style), r.flags) << std::hex << r.style;
}

TEST_F(DuiControls, FactoriesGiveTheSuiteTextStyle) {
  std::unique_ptr<CLabelUI> label(CreateLabel("", "x", 0, 20, 0xffffffff, 2));
  EXPECT_EQ(label->GetTextStyle(), 0x8025u);
  EXPECT_EQ(label->GetName(), "");
  EXPECT_EQ(label->GetFixedWidth(), 0);
  EXPECT_EQ(label->GetFixedHeight(), 20);
  std::unique_ptr<CButtonUI> button(CreateButton("b", "立即安装", 100, 32, 0xffffffff, 2));
  EXPECT_EQ(button->GetToolTip(), "立即安装");
  EXPECT_EQ(button->GetClass(), "ButtonUI");
  std::unique_ptr<COptionUI> option(CreateOption("o", "已阅读并同意", 0, 24, "g", 0xff7c7f81, 2));
  EXPECT_EQ(option->GetTextPadding(), QMargins(5, 0, 5, 0));
  EXPECT_EQ(option->GetGroup(), "g");
  EXPECT_EQ(option->GetClass(), "OptionUI");
}

TEST_F(DuiControls, OptionsAndButtonsNotifyByName) {
  CPaintManagerUI pm;
  Recorder rec;
  pm.AddNotifier(&rec);
  auto* root = new CVerticalLayoutUI;
  auto* lone = new COptionUI;
  lone->SetName("lone");
  auto* a = new COptionUI;
  a->SetName("a");
  a->SetGroup("g");
  auto* b = new COptionUI;
  b->SetName("b");
  b->SetGroup("g");
  auto* button = new CButtonUI;
  button->SetName("ok");
  root->Add(lone);
  root->Add(a);
  root->Add(b);
  root->Add(button);
  pm.AttachDialog(root);
  pm.SetClientSize({100, 100});

  lone->Activate();
  EXPECT_TRUE(lone->IsSelected());
  lone->Activate();
  EXPECT_FALSE(lone->IsSelected());
  a->Activate();
  b->Activate();
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  button->Activate();
  button->SetEnabled(false);
  EXPECT_FALSE(button->Activate());
  lone->Selected(true, false);  // silent
  EXPECT_EQ(rec.seen, QStringList({"selectchanged:lone", "click:lone", "selectchanged:lone", "click:lone",
                                   "selectchanged:a", "click:a", "selectchanged:a", "selectchanged:b", "click:b",
                                   "click:ok"}));
  EXPECT_EQ(pm.FindControl("b"), b);
  EXPECT_EQ(pm.FindControl("missing"), nullptr);
  // a press and release inside the button is a click; outside it is not
  rec.seen.clear();
  button->SetEnabled(true);
  QPoint in = button->GetPos().center();
  button->DoEvent({UIEventType::ButtonDown, in});
  button->DoEvent({UIEventType::ButtonUp, QPoint(-5, -5)});
  button->DoEvent({UIEventType::ButtonDown, in});
  button->DoEvent({UIEventType::ButtonUp, in});
  EXPECT_EQ(rec.seen, QStringList({"click:ok"}));
}

TEST_F(DuiControls, FontTableByIndex) {
  CPaintManagerUI pm;
  for (int px = 10; px <= 20; ++px) pm.AddFont("微软雅黑", px, false, false, false);
  EXPECT_EQ(pm.AddFont("微软雅黑", 14, false, true, false), 11);
  EXPECT_EQ(pm.GetFont(2).pixelSize(), 12);
  EXPECT_EQ(pm.GetFont(5).pixelSize(), 15);
  EXPECT_TRUE(pm.GetFont(11).underline());
  EXPECT_EQ(pm.GetFont(99).pixelSize(), pm.GetDefaultFont().pixelSize());
}

}  // namespace
}  // namespace dui
