#pragma once
// The paint manager of one window: its control tree, font table, resource
// zip (skin pictures), notifiers and message filters, caption rectangle and
// size limits. Controls find each other and report clicks through it.

#include "dui/ui_defs.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace dui {

class CControlUI;
class ResourceZip;

struct TNotifyUI {
  QString sType;
  CControlUI* pSender = nullptr;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// Receives the window's notifications ("click", "selectchanged", ...).
class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// Sees every window message before the window handles it; setting `handled`
// stops it there.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

// Font description as given to AddFont.
struct TFontInfo {
  QString face;
  int size = 12;  // pixels
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // The window widget this manager paints into (may be null in layout tests).
  void Init(QWidget* host) { m_pHost = host; }
  QWidget* GetPaintWindow() const { return m_pHost; }

  // Takes ownership of the root and lays it out over the client size.
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return m_pRoot.get(); }
  // Lays the tree out again over the client rectangle.
  void UpdateLayout();
  void NeedUpdate();
  void SetClientSize(const QSize& size);
  QSize GetClientSize() const { return m_szClient; }

  CControlUI* FindControl(const QString& name) const;
  CControlUI* FindControl(const QPoint& pt) const;
  CControlUI* FindSubControlByName(CControlUI* parent, const QString& name) const;

  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);
  void SendNotify(CControlUI* control, const QString& type, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs the message filters; true when one handled the message.
  bool MessageHandler(uint32_t msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Font table: the index is the position of the AddFont call.
  int AddFont(const QString& face, int sizePx, bool bold, bool underline, bool italic);
  QFont GetFont(int index) const;  // the default font for an unknown index
  const TFontInfo* GetFontInfo(int index) const;
  void SetDefaultFont(const QString& face, int sizePx);
  QFont GetDefaultFont() const;
  static DWORD GetDefaultFontColor() { return 0xff000000; }
  static DWORD GetDefaultDisabledColor() { return 0xffa7a6aa; }

  // Skin pictures come from a zip in memory; names may carry the resource path.
  bool SetResourceZip(const QByteArray& zipBytes);
  bool HasResourceZip() const;
  // The picture of that name in the resource zip (cached), or a null image.
  QImage GetImage(const QString& name);
  // Raw bytes of an entry of the resource zip; empty when missing.
  QByteArray GetResourceBytes(const QString& name);

  // Area that drags the window, as left, top, right (from the right edge) and
  // bottom (from the top); bottom 0 = none.
  void SetCaptionRect(const QMargins& rc) { m_rcCaption = rc; }
  QMargins GetCaptionRect() const { return m_rcCaption; }
  void SetSizeBox(const QMargins& m) { m_rcSizeBox = m; }
  QMargins GetSizeBox() const { return m_rcSizeBox; }
  void SetInitSize(int cx, int cy) { m_szInit = QSize(cx, cy); }
  QSize GetInitSize() const { return m_szInit; }
  void SetMinInfo(int cx, int cy) { m_szMin = QSize(cx, cy); }
  QSize GetMinInfo() const { return m_szMin; }
  void SetMaxInfo(int cx, int cy) { m_szMax = QSize(cx, cy); }
  QSize GetMaxInfo() const { return m_szMax; }

  // Mouse state kept for buttons.
  CControlUI* GetHotControl() const { return m_pHot; }
  void SetHotControl(CControlUI* c) { m_pHot = c; }
  CControlUI* GetCaptured() const { return m_pCaptured; }
  void SetCaptured(CControlUI* c) { m_pCaptured = c; }
  // A control leaving the tree must not stay hot or captured.
  void ReapControl(CControlUI* c);

 private:
  QWidget* m_pHost = nullptr;
  std::unique_ptr<CControlUI> m_pRoot;
  QSize m_szClient{0, 0};
  std::vector<INotifyUI*> m_notifiers;
  std::vector<IMessageFilterUI*> m_filters;
  std::vector<TFontInfo> m_fonts;
  TFontInfo m_defaultFont;
  std::unique_ptr<ResourceZip> m_zip;
  std::map<QString, QImage> m_images;
  QMargins m_rcCaption;
  QMargins m_rcSizeBox;
  QSize m_szInit{0, 0};
  QSize m_szMin{0, 0};
  QSize m_szMax{0, 0};
  CControlUI* m_pHot = nullptr;
  CControlUI* m_pCaptured = nullptr;
};

}  // namespace dui
