#pragma once
// The kit's control base: ZControlUI is a QWidget carrying the appearance
// record sProperty_UI, which one painter draws for every control (fills,
// look images, text, border, icon items). The record also lives on its own
// (ring sectors). GUI thread only.

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QColor>
#include <QMap>
#include <QString>
#include <QTextOption>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFont;
class QImage;
class QPainter;

namespace penpanel {

// Four ints: left, top, right, bottom (insets, paddings, widths, corners).
struct Edges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const Edges&) const = default;
};

// One look image with its placement, nine-patch corners and source crop.
struct sImageSlot {
  std::unique_ptr<QImage> image;
  Edges dest;
  Edges corner;
  Edges source;
};

struct sIconItem;

class sProperty_UI {
 public:
  explicit sProperty_UI(QWidget* owner);
  virtual ~sProperty_UI();
  sProperty_UI(const sProperty_UI&) = delete;
  sProperty_UI& operator=(const sProperty_UI&) = delete;

  virtual QString GetClassName() const { return "sProperty_UI"; }

  void SetText(const QString& text);
  void SetBkColor(const QColor& color) { bkColor = color; }

  // Pointer setters take the image (null clears); file setters take an
  // attribute string; attribute setters keep a copy of `image`.
  void SetNormalImage(std::unique_ptr<QImage> image);
  void SetNormalImageFile(const QString& attr);
  void SetNormalImageAttr(const QImage& image, const QString& attr);
  void SetBkImage(std::unique_ptr<QImage> image);
  void SetBkImageFile(const QString& attr);
  void SetBkImageAttr(const QImage& image, const QString& attr);
  void SetHotImage(std::unique_ptr<QImage> image);
  void SetHotImageFile(const QString& attr);
  void SetHotImageAttr(const QImage& image, const QString& attr);
  void SetDisabledImage(std::unique_ptr<QImage> image);
  void SetDisabledImageFile(const QString& attr);
  void SetDisabledImageAttr(const QImage& image, const QString& attr);
  void SetSelectedImage(std::unique_ptr<QImage> image);
  void SetSelectedImageFile(const QString& attr);
  void SetSelectedImageAttr(const QImage& image, const QString& attr);
  void SetHotBkImage(std::unique_ptr<QImage> image);
  void SetHotBkImageFile(const QString& attr);
  void SetHotBkImageAttr(const QImage& image, const QString& attr);
  void SetSelectedHotImage(std::unique_ptr<QImage> image);
  void SetSelectedHotImageFile(const QString& attr);
  void SetSelectedHotImageAttr(const QImage& image, const QString& attr);
  void SetCheckedImage(std::unique_ptr<QImage> image);
  void SetCheckedImageFile(const QString& attr);
  void SetCheckedImageAttr(const QImage& image, const QString& attr);
  void SetCheckedHotImage(std::unique_ptr<QImage> image);
  void SetCheckedHotImageFile(const QString& attr);
  void SetCheckedHotImageAttr(const QImage& image, const QString& attr);

  // Only the first flag has an effect: the control floats in its container.
  void SetFloat(bool floating, bool flag2, bool flag3);
  bool IsFloat() const { return floatFlags[0]; }
  void SetFloatPos(int x, int y);
  QPoint GetFloatPos() const { return {floatPos[0], floatPos[1]}; }

  QString GetUserString(const QString& key) const;
  void SetUserString(const QString& key, const QString& value);

  void AddIconItem(std::unique_ptr<sIconItem> item, const QString& name);
  std::vector<sIconItem*> FindIconItems(const QString& name) const;
  std::vector<std::unique_ptr<sIconItem>> RemoveIconItems(const QString& name);
  void ClearIconItems();

  QColor GetStateTextColor() const;
  // Paints the record into the inclusive rectangle.
  void Paint(QPainter* painter, int left, int top, int right, int bottom);
  void PaintText(QPainter* painter, int left, int top, int right, int bottom);
  void PaintBorder(QPainter* painter, int left, int top, int right, int bottom);
  void PaintImageSlot(QPainter* painter, const QRect& rect, const sImageSlot& slot);

  int state = 0;  // 0 plain, 1 hot, 2 disabled look
  bool selected = false;
  bool checked = false;
  bool pressed = false;
  sImageSlot checkedImage, checkedHotImage;
  QColor bkColor, hotBkColor, selectedBkColor, selectedHotBkColor, extraColor;
  QColor textColor, hotTextColor, selectedHotTextColor, selectedTextColor, disabledTextColor;
  QString normalImageAttr, bkImageAttr;
  int fontIndex = 0;
  int rotation = 0;
  QTextOption textOption{Qt::AlignCenter};
  Edges textPadding;
  QString text;
  bool elide = false;
  Edges margin;
  Edges borderWidth;
  Edges bkInset;
  QColor borderColor, hotBorderColor, selectedBorderColor;
  int radiusX = 0;
  int radiusY = 0;
  bool floatFlags[3] = {false, false, false};
  int floatPos[2] = {0, 0};
  qint64 userValue = 0;
  QString tag;
  Json::Value userData;
  QMap<QString, QString> userStrings;
  sImageSlot normalImage, bkImage, hotImage, disabledImage, selectedImage, hotBkImage, selectedHotImage;
  QWidget* owner = nullptr;  // repainted after changes; not owned
  std::vector<std::unique_ptr<sIconItem>> iconItems;

 private:
  void SetSlotImage(sImageSlot& slot, std::unique_ptr<QImage> image, bool repaint);
  void SetSlotFile(sImageSlot& slot, const QString& attr, bool repaint);
  void SetSlotAttr(sImageSlot& slot, const QImage& image, const QString& attr, bool repaint);
  void FillBackground(QPainter* painter, const QColor& color, int left, int top, int right, int bottom);
  void Repaint();
};

class ZControlUI : public QWidget, public sProperty_UI {
  Q_OBJECT
 public:
  explicit ZControlUI(QWidget* parent = nullptr);
  ~ZControlUI() override;

  QString GetClassName() const override { return "ZControlUI"; }
  virtual void UpdateHoverState(bool sendEvent);

  void setVisible(bool visible) override;
  bool IsVisible() const { return m_Visible; }
  int GetMinWidth() const { return minimumSize().width(); }
  int GetMinHeight() const { return minimumSize().height(); }
  void SetPassMousePress(bool pass) { m_PassMousePress = pass; }
  void PaintTo(QPainter* painter);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool m_Visible = true;
  bool m_PassMousePress = true;
};

// The kit widget behind a plain widget pointer (dynamic property
// "ZControlUI"), or null.
ZControlUI* ControlFromWidget(const QWidget* widget);
QString GetObjectName(const QWidget* widget);

// Font cache: 0-20 normal 12-32 px, 21-41 bold 12-32 px, else index 2.
inline constexpr const char* kKitFontFamily = "Microsoft YaHei";
// The family that stands in for kKitFontFamily on this system.
inline constexpr const char* kKitFontSubstitute = "WenQuanYi Micro Hei";
QFont* GetFont(int index);
std::unique_ptr<QFont> MakeFont(const QString& family, int pixelSize, int weight, int style);
// Makes kKitFontFamily resolve to kKitFontSubstitute; GetFont calls it.
void InstallFontSubstitution();

using PropertyCreateHook = std::function<void(sProperty_UI* record)>;
void SetPropertyCreateHook(PropertyCreateHook hook);

// What every control shares: the fonts (made at the first use, shared by
// every record while this object lives), the hook told of each new record,
// and the scroll bars' thumb colour. The application installs one; the free
// functions forward to it.
class ZControlDefaults {
 public:
  ZControlDefaults();
  ~ZControlDefaults();
  ZControlDefaults(const ZControlDefaults&) = delete;
  ZControlDefaults& operator=(const ZControlDefaults&) = delete;

  QFont* Font(int index);
  void SetCreateHook(PropertyCreateHook hook) { m_CreateHook = std::move(hook); }
  void NotifyCreated(sProperty_UI* record) const {
    if (m_CreateHook) m_CreateHook(record);
  }
  QColor& ScrollThumbColor() { return m_ScrollThumb; }

 private:
  std::map<int, std::unique_ptr<QFont>> m_Fonts;
  PropertyCreateHook m_CreateHook;
  QColor m_ScrollThumb;
};

void InstallControlDefaults(ZControlDefaults* defaults);
// The installed one; aborts while none is.
ZControlDefaults& TheControlDefaults();
using InstalledControlDefaults = ScopedService<ZControlDefaults, &InstallControlDefaults>;

}  // namespace penpanel
