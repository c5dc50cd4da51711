#pragma once
// The tests' listener on the command bus: records the messages delivered
// while it lives (all of them, or only the names it was given).

#include "penpanel/base/cmd_msg_handler.h"

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace penpanel::testing {

struct BusRecord {
  QString name;
  Json::Value param;
  int64_t a1 = 0;
  int64_t a2 = 0;
};

class BusRecorder : public ICmdMsgHandler {
public:
  // Empty `names`: every message.
  explicit BusRecorder(std::vector<QString> names = {});
  ~BusRecorder() override;
  void OnCmdMsg(QString name, const CmdMsgParam &param) override;
  // Each of these delivers what is pending first.
  int Count(const QString &name);
  std::vector<BusRecord> Of(const QString &name);
  std::vector<QString> Names();
  // The last message of `name`; null when none came.
  const BusRecord *Last(const QString &name);
  std::vector<BusRecord> records;

private:
  std::vector<QString> m_Names;
};

// Lets Qt deliver what was posted (bus messages, queued calls) for `ms`.
void PumpEvents(int ms = 0);

} // namespace penpanel::testing
