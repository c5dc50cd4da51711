/*
 * Builds the application's services around a temporary data folder. The folder and its settings
 * file are written before the services are made, so that loading finds them, and the services are
 * ended before the folder is removed.
 */
#include "bench/panel_bench_app.h"

#include "foundation/identity.h"
#include "platform/core/environment.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace bench {

QString PanelBinDir() {
  const QByteArray env = qgetenv("PENSUITE_BIN_DIR");
  return env.isEmpty() ? QString(BENCH_BIN_DIR) : QString::fromLocal8Bit(env);
}

PanelBenchApp::PanelBenchApp(penpanel::IDesktop& desktop, PanelBenchSetup setup) {
  qputenv("XDG_DATA_HOME", QFile::encodeName(m_Home.path()));
  const QString data = m_Home.path() + QChar('/') + QLatin1String(foundation::kBuiltInBrandName) + "/data";
  QDir().mkpath(data);
  QFile settings(data + "/Setting.json");
  if (settings.open(QIODevice::WriteOnly))
    settings.write(QStringLiteral(R"({"IsFirstInstall": false, "Skin": %1})").arg(setup.skin).toUtf8());
  // Closing flushes the buffered text to disk before the services can read it.
  settings.close();
  m_App = std::make_unique<penpanel::AppServices>(penpanel::AppSetup{
      .desktop = desktop,
      .backends = penpanel::CreatePanelBackends(platform::FromEnvironment()),
      .programFolder = PanelBinDir(),
      .load = setup.load,
  });
  if (setup.load && !m_App->Loaded()) {
    std::fprintf(stderr, "no Res.rs in %s\n", qPrintable(PanelBinDir()));
    std::exit(1);
  }
}

// The exit's steps first, as the application's: keyboards, the device proxy,
// picture downloads, the single-instance windows; then every service.
PanelBenchApp::~PanelBenchApp() { penpanel::EndAppServices(*m_App); }

// Qt keeps references to argc and argv, so m_Name, m_Argc and m_Argv are declared before m_Qt and
// outlive it; the panel, declared last, goes first.
CorePanelBench::CorePanelBench(const char* programName, PanelBenchSetup setup)
    : m_Name(programName), m_Argv{m_Name.data(), nullptr}, m_Qt(m_Argc, m_Argv), m_Panel(m_Desktop, setup) {}

}  // namespace bench
