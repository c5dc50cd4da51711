#pragma once
// The tool programs' own controls over the kit: a picture control that can
// paint a bitmap, a PNG resource or an image file, a label that wraps only
// when its text does not fit, the layout boxes, a progress bar, and the
// factories that give labels, buttons and options the suite's text style.

#include "dui/label.h"
#include "dui/layout.h"

#include <QImage>

#include <memory>

namespace dui {

inline constexpr uint32_t kLabelTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS;  // 0x8025
inline constexpr uint32_t kMultilineTextStyle = DT_CENTER | DT_VCENTER;                                // 5

class ZControlUI : public CControlUI {
 public:
  ZControlUI();
  ~ZControlUI() override;

  int m_nPngResource = -1;
  bool m_bUseBitmapCache = true;
  int m_nKeepAspect = 0;
  std::unique_ptr<QImage> m_pImage;  // painted over the whole control when set

  void PaintBkImage(QPainter& p) override;
  void PaintCachedImage(QPainter& p);
};

class CMultilineLableUI : public CLabelUI {
 public:
  void PaintText(QPainter& p) override;
  QSize MeasureText(const QString& text) const;
  // The style the text is drawn with in a rectangle `width` wide.
  uint32_t ChooseStyle(const QString& text, int width) const;
};

class ZHorizontalBox : public CHorizontalLayoutUI {};

// A horizontal separator line.
class ZHLine : public CControlUI {
 public:
  QString GetClass() const override { return "ZHLine"; }
};

class ZVerticalBox : public CVerticalLayoutUI {
 public:
  // An empty control of fixed height `height`, appended.
  CControlUI* AddSpacer(int height);
  // A line of colour kHLineColor, 1 pixel high, appended.
  ZHLine* AddHLine();
};
inline constexpr DWORD kHLineColor = 0xff606060;

class ZProgress : public CHorizontalLayoutUI {
 public:
  ZProgress();
  QString GetClass() const override;
  void* GetInterface(const QString& name) override;
  void SetPos(const QRect& rc) override;
  void SetValue(int value);
  int GetValue() const { return m_nValue; }
  void SetMaxValue(int maximum);
  int GetMaxValue() const { return m_nMax; }
  CControlUI* GetForeControl() const { return m_pFore; }
  CControlUI* GetBackControl() const { return m_pBack; }

 private:
  CControlUI* m_pFore;  // owned by the layout (second child)
  CControlUI* m_pBack;  // owned by the layout (first child)
  int m_nMax = 10000;
  int m_nValue = 0;
};

CLabelUI* CreateLabel(const QString& name, const QString& text, int width, int height, DWORD textColor, int font);
CButtonUI* CreateButton(const QString& name, const QString& text, int width, int height, DWORD textColor, int font);
COptionUI* CreateOption(const QString& name, const QString& text, int width, int height, const QString& group,
                        DWORD textColor, int font);
CMultilineLableUI* CreateMultilineLabel(const QString& name, const QString& text, int width, int height,
                                        DWORD textColor, int font);

// Draws an image file into (left, top, right, bottom): stretched, or scaled
// and centred with keepAspect 1, or filling the ellipse with ellipse 1.
bool DrawImageFile(QPainter& p, uint8_t ellipse, const QString& path, int left, int top, int right, int bottom,
                   int keepAspect);
// A copy of an area of a painted surface as a premultiplied 32-bit bitmap;
// null for an empty area.
std::unique_ptr<QImage> CopyDcToBitmap(const QImage& surface, int x, int y, int width, int height);
// Multiplies each colour byte of a 32-bit image by its alpha / 255.
void PremultiplyAlpha(QImage& image);
// The program's "PNG" resource of that number (see SetResourceLoader).
bool LoadPngFromResource(QImage& image, int resource);

// How the program reads its embedded resources: (type, id) → bytes, empty when missing.
using ResourceLoader = QByteArray (*)(const char* type, int id);
void SetResourceLoader(ResourceLoader loader);

}  // namespace dui
