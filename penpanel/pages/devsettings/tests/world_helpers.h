#pragma once
// Small helpers of the pop-ups' tests in the running Penpanel: file bytes,
// the requests Penhost logged, mouse events through the application's
// filters, and an answerer for the modal message dialogs.

#include "foundation/json_helpers.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"

#include <json/value.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace penpanel::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The requests of command `cmd` in Penhost's log ("Driver recv JSReq:" and the request).
inline std::vector<Json::Value> DriverRequests(const std::string& log, int cmd) {
  static const std::string kMark = "Driver recv JSReq:";
  std::vector<Json::Value> out;
  for (size_t at = log.find(kMark); at != std::string::npos; at = log.find(kMark, at + 1)) {
    const size_t open = log.find('{', at);
    if (open == std::string::npos) break;
    int depth = 0;
    bool quoted = false;
    size_t end = open;
    for (; end < log.size(); ++end) {
      const char c = log[end];
      if (quoted) {
        if (c == '\\') ++end;
        else if (c == '"') quoted = false;
      } else if (c == '"') {
        quoted = true;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}' && --depth == 0) {
        break;
      }
    }
    Json::Value v;
    if (foundation::json::Parse(log.substr(open, end - open + 1), v) && foundation::json::GetInt(v, "cmd", -1) == cmd)
      out.push_back(v);
  }
  return out;
}

// The first path where two JSON values differ; empty when equal.
inline std::string JsonDiff(const Json::Value& a, const Json::Value& b, const std::string& at = "") {
  if (a.type() != b.type()) return at.empty() ? "/" : at;
  if (a.isObject()) {
    for (const std::string& key : a.getMemberNames()) {
      const std::string d = JsonDiff(a[key], b.isMember(key) ? b[key] : Json::Value(), at + "/" + key);
      if (!d.empty()) return d;
    }
    for (const std::string& key : b.getMemberNames())
      if (!a.isMember(key)) return at + "/" + key;
    return {};
  }
  return a == b ? std::string() : (at.empty() ? "/" : at);
}

// A mouse event through QApplication::notify, so application filters see it.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &e);
}

// Answers message dialogs as they open (true: OK), recording their texts.
class DialogAnswers {
 public:
  DialogAnswers() {
    m_Timer.setInterval(5);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
    m_Timer.start();
  }
  void Answer(std::initializer_list<bool> answers) { m_Queue.assign(answers.begin(), answers.end()); }
  std::vector<QString> texts;

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = qobject_cast<ZMsgDlg*>(w);
      if (!dlg || !dlg->isVisible()) continue;
      texts.push_back(dlg->text->text);
      const bool ok = !m_Queue.empty() && m_Queue.front();
      if (!m_Queue.empty()) m_Queue.pop_front();
      ZButton* button = ok || !dlg->cancelButton ? dlg->okButton : dlg->cancelButton;
      dlg->OnClicked(button);
      return;
    }
  }
  QTimer m_Timer;
  std::deque<bool> m_Queue;
};

}  // namespace penpanel::testing
