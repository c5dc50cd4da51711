/*
 * Collects the command-bus messages that reach it, with their JSON, and runs the Qt event loop
 * first so that a lookup also sees messages still queued.
 */
#include "penpanel/app/tests/app_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace penpanel::testing {

BusRecorder::BusRecorder() { Register(this, &CallHandlerOnCmdMsg); }
BusRecorder::~BusRecorder() { Unregister(this); }

void BusRecorder::OnCmdMsg(QString name, const CmdMsgParam& param) { records.push_back({name, param.jsParam}); }

int BusRecorder::Count(const QString& name) { return static_cast<int>(Of(name).size()); }

std::vector<BusRecord> BusRecorder::Of(const QString& name) {
  PumpEvents();
  std::vector<BusRecord> out;
  for (const BusRecord& r : records)
    if (r.name == name) out.push_back(r);
  return out;
}

// Makes one pass even for 0 ms, which is enough to deliver posted messages.
void PumpEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
  } while (clock.elapsed() < ms);
}

}  // namespace penpanel::testing
