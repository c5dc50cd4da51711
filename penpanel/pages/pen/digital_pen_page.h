#pragma once
// The pen tab of the device detail page: a tab control (its bar hidden)
// holding the pen button page.

#include <QWidget>

namespace penpanel {

class ZLogFile;
class ZPenShortcutPage;
class ZTabCtrl;

class ZDigitalPenPage : public QWidget {
  Q_OBJECT
 public:
  // `log` and `owner` (the application's main window) go to the pressure
  // page's advanced settings.
  ZDigitalPenPage(ZLogFile& log, QWidget& owner, QWidget* parent = nullptr);
  ~ZDigitalPenPage() override;

  ZTabCtrl* GetTabCtrl() const { return m_TabCtrl; }
  ZPenShortcutPage* GetShortcutPage() const { return m_ShortcutPage; }

 private:
  void InitUI();
  ZTabCtrl* CreateTabCtrl();

  ZLogFile& m_Log;
  QWidget& m_Owner;
  ZTabCtrl* m_TabCtrl = nullptr;
  ZPenShortcutPage* m_ShortcutPage = nullptr;
};

}  // namespace penpanel
