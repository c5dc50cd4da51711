#pragma once
// The command language of tablet-sim (one command per line, from the
// command line's --do options and then from stdin):
//
//   plug <id> <CUSTOMER_RDCODE> [transport=hid|usb|ble] [pid=..] [fw=YYMMDD] [maxx=..]
//        [maxy=..] [maxp=..] [lpi=..] [buttons=..] [keys=..] [feature=0] [hidchild=0] [company=..]
//   unplug <id>
//   rate <id> <reports per second>
//   set <id> featureerror=<error>|blesilent=0|1|battery=<n>
//   play <id> <script file>
//   idle <id>                       waits until everything queued was sent
//   demo <id>                       draws generated strokes in a loop until unplugged
//   <script line with the id after the verb>, e.g. "pen t1 x=100 y=200 p=300",
//   "stroke t1 1000 1000 30000 20000 n=200", "report t1 08 e0 00 00 01 00 00 00"
//   quit
//
// Every command answers one JSON line: {"event":"ok",...} or
// {"event":"error","message":...}; the tablets add "plugged", "unplugged",
// "request" (string or vendor request, with "index"), "feature" (feature
// report or raw write, with "hex") and "sent" (a queued burst went out).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <json/value.h>

#include "tools/tablet-sim/sim_tablet.h"

namespace tabletsim {

class Commander {
 public:
  // `models` is TabletCfg.dt (an object keyed by model code); may be empty.
  Commander(std::filesystem::path simDir, Json::Value models, EventSink events);
  ~Commander();

  // False once "quit" was read.
  bool Run(const std::string& line);

 private:
  bool Plug(const std::vector<std::string>& words, std::string& error);
  SimTablet* Find(const std::string& id);

  const std::filesystem::path m_SimDir;
  const Json::Value m_Models;
  EventSink m_Events;
  std::map<std::string, std::unique_ptr<SimTablet>> m_Tablets;
};

}  // namespace tabletsim
