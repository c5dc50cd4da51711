#pragma once
// The windows the application keeps one of each: a window is kept under its
// type (and a key where the type has one window per key), made on first use
// and forgotten when it goes, whoever deletes it (a page that holds it as a
// child, a close that deletes it). The application owns the set; each
// window's own accessors (GetInstance, Existing ...) reach it through
// TheSingleWindows(). The exit ends every window still kept that no parent
// holds, each once; a window given to a page goes with the page.

#include "penpanel/base/installed_service.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <typeindex>
#include <typeinfo>
#include <vector>

namespace penpanel {

class SingleWindows {
 public:
  SingleWindows() = default;
  ~SingleWindows();  // as DeleteAll
  SingleWindows(const SingleWindows&) = delete;
  SingleWindows& operator=(const SingleWindows&) = delete;

  // The window of type T kept under `key`, or null.
  template <class T>
  T* Find(const QString& key = QString()) const {
    return static_cast<T*>(FindWindow(typeid(T), key));
  }
  // The window of type T kept under `key`; `make` makes it when there is none.
  template <class T, class Make>
  T* Get(Make&& make, const QString& key = QString()) {
    if (T* window = Find<T>(key)) return window;
    T* window = make();
    Keep(typeid(T), key, window);
    return window;
  }
  // Every window of type T kept, in the order they were made.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> windows;
    for (QWidget* w : WindowsOf(typeid(T))) windows.push_back(static_cast<T*>(w));
    return windows;
  }
  // Deletes the window of type T kept under `key`, if there is one.
  template <class T>
  void Delete(const QString& key = QString()) {
    delete FindWindow(typeid(T), key);  // through QWidget: some windows keep their destructor private
  }

  // Deletes every window kept that no parent holds, each once, the last made first.
  void DeleteAll();

 private:
  struct Entry {
    std::type_index type;
    QString key;
    QPointer<QWidget> window;
  };

  QWidget* FindWindow(std::type_index type, const QString& key) const;
  std::vector<QWidget*> WindowsOf(std::type_index type) const;
  void Keep(std::type_index type, const QString& key, QWidget* window);

  std::vector<Entry> m_Windows;
};

// The application's set; aborts while none is installed.
SingleWindows& TheSingleWindows();
void InstallSingleWindows(SingleWindows* windows);
using InstalledSingleWindows = ScopedService<SingleWindows, &InstallSingleWindows>;

}  // namespace penpanel
