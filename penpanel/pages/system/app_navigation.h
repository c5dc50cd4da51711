#pragma once
// What the application settings page asks of the application that shows it.
// The main window implements it; the page gets it in its constructor.

class QWidget;

namespace penpanel {

class IAppNavigation {
public:
  virtual ~IAppNavigation() = default;
  // The window the page's dialogs are modal to; it also hosts the page's
  // drop-down and takes its back button's clicks (OnBtnClicked(ZButton*)).
  virtual QWidget *DialogOwner() = 0;
  // Ends this Penpanel and starts it again with administrator rights.
  virtual void RestartAsAdmin() = 0;
  // Whether RestartAsAdmin can do so on this desktop.
  virtual bool CanRestartAsAdmin() const = 0;
  // The skin this run started with: 0 light, any other value dark.
  virtual int StartedSkin() const = 0;
};

} // namespace penpanel
