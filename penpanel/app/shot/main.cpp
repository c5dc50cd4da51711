// panel-window-shot: saves what a program's main window shows on the X
// display as a PNG, once it is mapped and painted. For the scripts that show
// the suite without a desktop.
//
//   panel-window-shot --pid PID --out FILE.png [--min-width N] [--timeout MS]
//
// Exit code 0 when the picture was saved.

#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Found {
  Window id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::optional<unsigned long> WindowPid(Display* dpy, Window w) {
  const Atom atom = XInternAtom(dpy, "_NET_WM_PID", True);
  if (atom == None) return std::nullopt;
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) != Success ||
      !data || n == 0) {
    if (data) XFree(data);
    return std::nullopt;
  }
  const unsigned long pid = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return pid;
}

std::optional<Found> FindWindowOf(Display* dpy, unsigned long pid, int minWidth) {
  Window root = DefaultRootWindow(dpy), parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return std::nullopt;
  std::optional<Found> out;
  for (unsigned i = 0; i < n && !out; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable || a.width < minWidth) continue;
    if (WindowPid(dpy, kids[i]) != pid) continue;
    Found f{kids[i], 0, 0, a.width, a.height};
    Window child;
    XTranslateCoordinates(dpy, kids[i], root, 0, 0, &f.x, &f.y, &child);
    out = f;
  }
  if (kids) XFree(kids);
  return out;
}

QImage Grab(Display* dpy, const Found& w) {
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), w.x, w.y, static_cast<unsigned>(w.width),
                          static_cast<unsigned>(w.height), AllPlanes, ZPixmap);
  if (!img) return {};
  QImage out(w.width, w.height, QImage::Format_RGB32);
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x) out.setPixel(x, y, static_cast<QRgb>(XGetPixel(img, x, y)) | 0xFF000000u);
  XDestroyImage(img);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long pid = 0;
  std::string out;
  int minWidth = 1;
  int timeoutMs = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pid")) pid = std::strtoul(argv[i + 1], nullptr, 10);
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--min-width")) minWidth = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--timeout")) timeoutMs = std::atoi(argv[i + 1]);
  }
  if (pid == 0 || out.empty()) {
    std::fprintf(stderr, "usage: panel-window-shot --pid PID --out FILE.png [--min-width N] [--timeout MS]\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  QImage last;
  int code = 1;
  // Mapped comes before painted: wait for a picture whose middle is drawn and that holds still.
  while (std::chrono::steady_clock::now() < end) {
    if (const std::optional<Found> w = FindWindowOf(dpy, pid, minWidth)) {
      const QImage now = Grab(dpy, *w);
      const bool painted = !now.isNull() && (now.pixel(now.width() / 2, now.height() / 2) & 0xFFFFFF) != 0;
      if (painted && now == last) {
        code = now.save(QString::fromStdString(out)) ? 0 : 1;
        break;
      }
      last = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  XCloseDisplay(dpy);
  if (code != 0) std::fprintf(stderr, "no painted window of process %lu\n", pid);
  return code;
}
