#pragma once
// Qt's messages (the debug lines of qDebug, and Qt's own warnings) go to the
// process's log, not to the terminal: dropped while no log is installed or
// open. A fatal message still reaches stderr before Qt ends the process.

namespace penpanel {

void RouteQtMessagesToLog();

}  // namespace penpanel
