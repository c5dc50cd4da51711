#include "penpanel/widgets/single_windows.h"

#include <algorithm>

namespace penpanel {
namespace {

ServiceSlot<SingleWindows> g_SingleWindows("the single-instance windows (SingleWindows)");

}  // namespace

SingleWindows::~SingleWindows() { DeleteAll(); }

QWidget* SingleWindows::FindWindow(std::type_index type, const QString& key) const {
  for (const Entry& e : m_Windows)
    if (e.window && e.type == type && e.key == key) return e.window;
  return nullptr;
}

std::vector<QWidget*> SingleWindows::WindowsOf(std::type_index type) const {
  std::vector<QWidget*> windows;
  for (const Entry& e : m_Windows)
    if (e.window && e.type == type) windows.push_back(e.window);
  return windows;
}

void SingleWindows::Keep(std::type_index type, const QString& key, QWidget* window) {
  // Windows gone since are dropped here, so the list holds only the living.
  m_Windows.erase(std::remove_if(m_Windows.begin(), m_Windows.end(), [](const Entry& e) { return !e.window; }),
                  m_Windows.end());
  m_Windows.push_back(Entry{type, key, window});
}

void SingleWindows::DeleteAll() {
  // A window's deletion may take others with it (its children): each is
  // looked at through its guard when its turn comes. Those a parent holds stay
  // kept until the parent ends them.
  std::vector<QPointer<QWidget>> windows;
  for (const Entry& e : m_Windows) windows.push_back(e.window);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (*it && !(*it)->parent()) delete it->data();
}

SingleWindows& TheSingleWindows() { return g_SingleWindows.Get(); }

void InstallSingleWindows(SingleWindows* windows) { g_SingleWindows.Install(windows); }

}  // namespace penpanel
