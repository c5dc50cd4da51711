#include "penpanel/base/tests/bus_recorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace penpanel::testing {

BusRecorder::BusRecorder(std::vector<QString> names)
    : m_Names(std::move(names)) {
  Register(this, &CallHandlerOnCmdMsg);
}
BusRecorder::~BusRecorder() { Unregister(this); }

void BusRecorder::OnCmdMsg(QString name, const CmdMsgParam &param) {
  if (!m_Names.empty() &&
      std::find(m_Names.begin(), m_Names.end(), name) == m_Names.end())
    return;
  records.push_back({name, param.jsParam, param.nArg1, param.nArg2});
}

int BusRecorder::Count(const QString &name) {
  return static_cast<int>(Of(name).size());
}

std::vector<BusRecord> BusRecorder::Of(const QString &name) {
  PumpEvents();
  std::vector<BusRecord> out;
  for (const BusRecord &r : records)
    if (r.name == name)
      out.push_back(r);
  return out;
}

std::vector<QString> BusRecorder::Names() {
  PumpEvents();
  std::vector<QString> out;
  for (const BusRecord &r : records)
    out.push_back(r.name);
  return out;
}

const BusRecord *BusRecorder::Last(const QString &name) {
  PumpEvents();
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (it->name == name)
      return &*it;
  return nullptr;
}

void PumpEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
  } while (clock.elapsed() < ms);
}

} // namespace penpanel::testing
