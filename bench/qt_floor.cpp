// The floors Penpanel's application benches measure against: the least a Qt 5
// widgets program does for the same path on the same X server.
//   qt_floor window                       a plain 1000 x 670 window with a line of text
//   qt_floor pendata <file> <w> <h>       a w x h window taking live pen samples
//       as copied data at a window endpoint (its handle written to <file>): a
//       label set per sample and a pressure graph drawn at most 60 times a second.

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/json_helpers.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace {

namespace fj = foundation::json;

class Graph : public QWidget {
 public:
  void Add(float f) {
    if (m_Samples.size() >= 300) m_Samples.pop_front();
    m_Samples.push_back(f);
    m_New = true;
  }
  void Frame() {
    if (m_New) update();
    m_New = false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(80, 80, 80));
    for (int i = 1; i <= 10; ++i) p.drawLine(45, height() - 5 - i * (height() - 20) / 10, width(), height() - 5 - i * (height() - 20) / 10);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(240, 130, 0), 2));
    const int c = height() - 20;
    for (size_t k = 0; k + 1 < m_Samples.size(); ++k)
      p.drawLine(45 + 3 * int(k), height() - 5 - int(c * m_Samples[k]), 48 + 3 * int(k),
                 height() - 5 - int(c * m_Samples[k + 1]));
  }

 private:
  std::deque<float> m_Samples;
  bool m_New = false;
};

struct PenData {
  QLabel* label = nullptr;
  Graph* graph = nullptr;
};
PenData* g_PenData = nullptr;

void Show(const std::string& text) {
  Json::Value v;
  if (!fj::Parse(text, v)) return;
  const Json::Value& s = fj::Member(v, "param");
  const int64_t p = fj::GetInt64(s, "P");
  // The text Penpanel's window shows.
  g_PenData->label->setText(QStringLiteral("角度X=%1\n角度Y=%2\nX坐标=%3\nY坐标=%4\n压力=%5\n笔ID=%6\n")
                                .arg(fj::GetInt64(s, "AngleX"))
                                .arg(fj::GetInt64(s, "AngleY"))
                                .arg(fj::GetInt64(s, "X"))
                                .arg(fj::GetInt64(s, "Y"))
                                .arg(p)
                                .arg(fj::GetInt64(s, "PenID")) +
                            (p < 1 ? QStringLiteral("状态:悬空") : QStringLiteral("状态:接触")));
  const int64_t maxP = fj::GetInt64(s, "MaxP");
  g_PenData->graph->Add(maxP > 0 ? float(double(p) / double(maxP)) : 0.f);
}

int64_t Proc(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == platform::WM_COPYDATA) {
    const auto* data = reinterpret_cast<const platform::CopyData*>(lParam);
    std::string text(static_cast<const char*>(data->lpData), strnlen(static_cast<const char*>(data->lpData), data->cbData));
    platform::ReplyMessage(0);
    QMetaObject::invokeMethod(qApp, [text = std::move(text)] { Show(text); }, Qt::QueuedConnection);
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

int RunPenData(const std::string& handleFile, int w, int h) {
  QWidget window;
  window.setFixedSize(w, h);
  auto* layout = new QVBoxLayout(&window);
  PenData data;
  data.label = new QLabel;
  data.label->setFixedHeight(300);
  data.graph = new Graph;
  layout->addWidget(data.label);
  layout->addWidget(data.graph);
  g_PenData = &data;
  QTimer frames;
  QObject::connect(&frames, &QTimer::timeout, [&] { data.graph->Frame(); });
  frames.start(16);
  std::thread endpoint([handleFile] {
    const platform::WindowHandle hwnd = platform::CreateWindow("PenDataFloor", "pen data floor", &Proc, nullptr, false);
    std::ofstream(handleFile) << hwnd << "\n";
    platform::Msg msg;
    while (hwnd && platform::GetMessage(msg)) platform::DispatchMessage(msg);
  });
  endpoint.detach();  // ends with the process
  window.show();
  return qApp->exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  QApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "pendata" && argc > 4) return RunPenData(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
  // A window with a line of text: the fonts a window with text needs are loaded too.
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.setFixedSize(1000, 670);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Norvi Tablet 我的设备")));
  window.show();
  return app.exec();
}
