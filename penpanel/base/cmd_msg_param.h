#pragma once
// The argument that travels with a message on the command bus.

#include <json/value.h>

#include <cstdint>

namespace penpanel {

struct CmdMsgParam {
  int64_t nArg1 = 0;
  int64_t nArg2 = 0;
  Json::Value jsParam;  // null when the message has no arguments

  bool operator==(const CmdMsgParam& o) const {
    return nArg1 == o.nArg1 && nArg2 == o.nArg2 && jsParam == o.jsParam;
  }
};

}  // namespace penpanel
