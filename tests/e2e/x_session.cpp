/*
 * Runs a private Xvfb as a child process and talks to it over one Xlib connection. The constructor
 * starts the server, learns its display number through a pipe and connects; calls that reach the
 * server use the connection unchecked, so Ready() must be true first. Window queries take a
 * snapshot of the mapped top-level windows, and the waits repeat them until a match or a deadline.
 * Clicks and screenshots both work in root coordinates, so they hit whatever window is on top
 * there.
 */
#include "tests/e2e/x_session.h"

#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

// Windows come and go while we look at them: a vanished one is no error.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Looks only in these three folders, not in PATH; the first executable match wins.
std::optional<std::filesystem::path> FindXvfb() {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

// Collects text up to the newline, since a pipe may deliver it in pieces: "99\n" becomes ":99".
// The 10 seconds cover the whole line, each poll getting only what is left. Timeout, error or end
// of file give an empty string, which the constructor takes as no server.
std::string ReadDisplayNumber(int fd) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return {};
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return {};
    text.append(buf, static_cast<size_t>(n));
  }
  return ":" + text.substr(0, text.find('\n'));
}

std::optional<unsigned long> CardinalProperty(Display* dpy, Window w, const char* name) {
  // With True the atom is only looked up, not created; None means that no client has used the name
  // on this server yet.
  Atom atom = XInternAtom(dpy, name, True);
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
  // Xlib delivers 32-bit property items as longs, 8 bytes each on 64-bit Linux, so the value must
  // be read as unsigned long.
  unsigned long v = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return v;
}

// The length 1024 counts 32-bit units, so up to 4096 bytes of title are read. Only _NET_WM_NAME is
// consulted; a window without it has an empty title.
std::string Title(Display* dpy, Window w) {
  Atom netName = XInternAtom(dpy, "_NET_WM_NAME", True);
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", True);
  if (netName != None && utf8 != None) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
        data) {
      std::string s(reinterpret_cast<char*>(data), n);
      XFree(data);
      return s;
    }
  }
  return {};
}

// Looks at direct children of the root, bottom of the stack first. The session starts no window
// manager, so programs' own windows are found there and not wrapped in frames.
std::vector<XWindowInfo> TopLevels(Display* dpy) {
  std::vector<XWindowInfo> out;
  Window root = DefaultRootWindow(dpy), parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    // A window may vanish after XQueryTree. The call then fails, the error handler swallows the
    // error and the window is skipped.
    if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable) continue;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, kids[i], root, 0, 0, &x, &y, &child);
    out.push_back({kids[i], x, y, a.width, a.height, Title(dpy, kids[i])});
  }
  if (kids) XFree(kids);
  return out;
}

}  // namespace

XSession::XSession(const std::filesystem::path& logFile, int width, int height) {
  const auto xvfb = FindXvfb();
  if (!xvfb) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  // The server must not inherit the read end, but it needs the write end, whose number is passed
  // with -displayfd.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // The defaults give "1920x1080x24": width, height and colour depth. Screenshot relies on this
  // depth when it takes pixels as RGB.
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  m_Server = std::make_unique<testing_support::ChildProcess>(
      *xvfb,
      std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"},
      std::vector<std::string>{}, logFile);
  // With the parent's write end closed, a server that dies early causes end of file at once
  // instead of a 10 second wait.
  close(fds[1]);
  m_Name = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (!m_Name.empty()) m_Dpy = XOpenDisplay(m_Name.c_str());
  // The handler applies to the whole process and replaces Xlib's default, which would end the test
  // program on the first error.
  XSetErrorHandler(IgnoreXErrors);
}

// The connection closes before the server stops, because Xlib ends the process when it finds its
// server gone. SIGTERM lets Xvfb clean up; if it still runs after 5 seconds, ChildProcess's
// destructor kills it.
XSession::~XSession() {
  if (m_Dpy) XCloseDisplay(m_Dpy);
  if (m_Server) {
    m_Server->Kill(SIGTERM);
    m_Server->WaitExit(5000);
  }
}

std::vector<XWindowInfo> XSession::WindowsOf(pid_t pid) {
  std::vector<XWindowInfo> out;
  for (const XWindowInfo& w : TopLevels(m_Dpy)) {
    auto p = CardinalProperty(m_Dpy, w.id, "_NET_WM_PID");
    if (p && static_cast<pid_t>(*p) == pid) out.push_back(w);
  }
  return out;
}

std::vector<XWindowInfo> XSession::WindowsTitled(const std::string& title) {
  std::vector<XWindowInfo> out;
  for (const XWindowInfo& w : TopLevels(m_Dpy)) {
    if (w.title.find(title) != std::string::npos) out.push_back(w);
  }
  return out;
}

// Looks at least once, even with `ms` 0. Windows narrower than `minWidth` are passed over, and of
// several matches the lowest in the stack is returned.
std::optional<XWindowInfo> XSession::WaitWindowOf(pid_t pid, int ms, int minWidth) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    for (const XWindowInfo& w : WindowsOf(pid)) {
      if (w.width >= minWidth) return w;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

std::optional<XWindowInfo> XSession::WaitWindowTitled(const std::string& title, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    auto ws = WindowsTitled(title);
    if (!ws.empty()) return ws.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// XSync pushes the requests out of Xlib's buffer and waits until the server has handled them. The
// pauses give the program time to react to the pointer's arrival before the press, and to the
// press before the release.
void XSession::Click(int x, int y) {
  XTestFakeMotionEvent(m_Dpy, DefaultScreen(m_Dpy), x, y, CurrentTime);
  XSync(m_Dpy, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(m_Dpy, 1, True, CurrentTime);
  XSync(m_Dpy, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(m_Dpy, 1, False, CurrentTime);
  XSync(m_Dpy, False);
}

// Samples every fifth pixel both ways, at most 200 reads for a 100x50 image, so finer details can
// be missed.
bool Painted(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 5) {
    for (int x = 0; x < image.width(); x += 5) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

void XSession::Raise(const XWindowInfo& w) {
  XRaiseWindow(m_Dpy, w.id);
  XSync(m_Dpy, False);
}

void XSession::Wheel(int x, int y, bool down) {
  // X reports wheel turns as buttons: 4 is up, 5 is down, and one press and release make one
  // notch.
  const unsigned int button = down ? 5 : 4;
  XTestFakeMotionEvent(m_Dpy, DefaultScreen(m_Dpy), x, y, CurrentTime);
  XSync(m_Dpy, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(m_Dpy, button, True, CurrentTime);
  XTestFakeButtonEvent(m_Dpy, button, False, CurrentTime);
  XSync(m_Dpy, False);
}

// In the server's default focus mode keys go to the window under the pointer, hence the move
// first. No modifier is pressed, so the keysyms of "A" and "a" both type the lower-case letter.
void XSession::Key(unsigned long keysym, int x, int y) {
  XTestFakeMotionEvent(m_Dpy, DefaultScreen(m_Dpy), x, y, CurrentTime);
  const KeyCode code = XKeysymToKeycode(m_Dpy, keysym);
  XTestFakeKeyEvent(m_Dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(m_Dpy, code, False, CurrentTime);
  XSync(m_Dpy, False);
}

// Reads the root window at the place of `w`, so anything covering it is in the picture; Raise it
// first if needed. An area reaching beyond the screen makes XGetImage fail, and the result is
// false.
bool XSession::Screenshot(const XWindowInfo& w, const std::filesystem::path& png) {
  XImage* img = XGetImage(m_Dpy, DefaultRootWindow(m_Dpy), w.x, w.y, static_cast<unsigned>(w.width),
                          static_cast<unsigned>(w.height), AllPlanes, ZPixmap);
  if (!img) return false;
  QImage out(w.width, w.height, QImage::Format_RGB32);
  for (int y = 0; y < w.height; ++y) {
    // The pixel carries no alpha, so it is set to opaque: 0x336699 becomes 0xff336699.
    for (int x = 0; x < w.width; ++x) out.setPixel(x, y, static_cast<QRgb>(XGetPixel(img, x, y)) | 0xff000000u);
  }
  XDestroyImage(img);
  return out.save(QString::fromStdString(png.string()), "PNG");
}

std::string XSession::DescribeScreen(const std::filesystem::path& png) {
  const Screen* screen = DefaultScreenOfDisplay(m_Dpy);
  // A made-up entry covering the whole screen; id 0 does no harm because Screenshot uses only the
  // geometry. The window list follows even if saving fails.
  Screenshot({0, 0, 0, WidthOfScreen(screen), HeightOfScreen(screen), {}}, png);
  std::string out = "screen saved as " + png.string() + "; windows, bottom first:\n";
  for (const XWindowInfo& w : TopLevels(m_Dpy)) {
    const auto pid = CardinalProperty(m_Dpy, w.id, "_NET_WM_PID");
    out += "  0x" + QString::number(w.id, 16).toStdString() + " " + std::to_string(w.width) + "x" +
           std::to_string(w.height) + "+" + std::to_string(w.x) + "+" + std::to_string(w.y) + " pid " +
           (pid ? std::to_string(*pid) : std::string("?")) + " \"" + w.title + "\"\n";
  }
  return out;
}

// With the variable set to /b/bin the folder is /b/screens; without it, "screens" in the working
// directory. A failure to create it is not reported here and shows up when a file is saved.
std::filesystem::path ScreensDir() {
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  std::filesystem::path dir = bin ? std::filesystem::path(bin).parent_path() / "screens" : "screens";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace e2e
