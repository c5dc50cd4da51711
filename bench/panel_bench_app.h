#pragma once
// A whole Penpanel application for a bench, made as RunPenpanel makes one:
// the build's Res.rs and data.rs as its program folder, a private user data
// folder (XDG_DATA_HOME, with Setting.json's skin) and the platform backends
// of the process environment. Made after the application object; its data
// folder is fixed then, so programs the bench starts afterwards share it.

#include "penpanel/app/app_services.h"
#include "penpanel/widgets/desktop.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace bench {

// The folder holding the build's programs, Res.rs and data.rs: $PENSUITE_BIN_DIR, else the build's.
QString PanelBinDir();

struct PanelBenchSetup {
  int skin = 0;       // Setting.json's "Skin": 0 light, 1 dark
  bool load = true;   // false: the services are made, nothing is loaded
};

class PanelBenchApp {
 public:
  PanelBenchApp(penpanel::IDesktop& desktop, PanelBenchSetup setup);
  ~PanelBenchApp();
  PanelBenchApp(const PanelBenchApp&) = delete;
  PanelBenchApp& operator=(const PanelBenchApp&) = delete;

  penpanel::AppServices& App() { return *m_App; }

 private:
  QTemporaryDir m_Home;
  std::unique_ptr<penpanel::AppServices> m_App;
};

// A bench without windows: Qt's core application object, a desktop asked for
// nothing, and the application.
class CorePanelBench {
 public:
  CorePanelBench(const char* programName, PanelBenchSetup setup);

  penpanel::AppServices& App() { return m_Panel.App(); }

 private:
  std::string m_Name;
  int m_Argc = 1;
  char* m_Argv[2];
  QCoreApplication m_Qt;
  penpanel::QtDesktop m_Desktop;
  PanelBenchApp m_Panel;
};

}  // namespace bench
