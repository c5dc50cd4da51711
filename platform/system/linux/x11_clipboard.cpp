// The clipboard on X11: the CLIPBOARD selection, owned from a window of our
// own that a thread of our own serves until another client takes the
// selection. It answers TARGETS, TIMESTAMP, UTF8_STRING and STRING (Latin-1,
// "?" for a character it cannot carry). A text goes out whole in one property
// (no INCR transfer), so one longer than a request can carry is refused when
// it is set.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/system/linux/linux_desktop.h"
#include "platform/system/linux/x_errors.h"

namespace platform {
namespace {

// How long a caller waits for the server to confirm the new owner.
constexpr auto kTakeLimit = std::chrono::seconds(2);
// ChangeProperty's own bytes, with the length field of a big request.
constexpr size_t kChangePropertyHead = 28;
constexpr int kTargetCount = 4;

struct Atoms {
  Atom clipboard, targets, timestamp, utf8, stamp;
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// UTF-8 to ISO Latin-1, the encoding of the STRING target.
std::string ToLatin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() && IsContinuation(utf8[i + 1])) {
      out += static_cast<char>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
      i += 2;
    } else {
      // Beyond Latin-1, or not UTF-8: one mark for the whole sequence.
      out += '?';
      ++i;
      while (i < utf8.size() && IsContinuation(utf8[i])) ++i;
    }
  }
  return out;
}

class X11Clipboard final : public IClipboard {
 public:
  X11Clipboard() = default;
  ~X11Clipboard() override {
    if (m_Thread.joinable()) {
      m_Stop.store(true);
      Wake();
      m_Thread.join();
    }
    if (m_WakeFd >= 0) close(m_WakeFd);
    // On a connection that broke, Xlib would only report the break again (and end the process).
    if (m_Dpy && !m_Gone.load()) XCloseDisplay(m_Dpy);
  }
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Returns once this process owns the selection with `utf8`, or why not.
  Result<void> SetText(const std::string& utf8) override {
    std::lock_guard<std::mutex> call(m_CallLock);
    if (auto started = Start(); !started) return started;
    std::unique_lock<std::mutex> lock(m_Lock);
    const uint64_t ticket = ++m_Asked;
    m_AskedText = utf8;
    Wake();
    if (!m_Answered.wait_for(lock, kTakeLimit, [&] { return m_AnsweredTicket >= ticket; })) {
      return Refusal("the X server did not confirm the clipboard's new owner in time");
    }
    return m_Answer;
  }

 private:
  // The connection, window and thread, made at the first text.
  Result<void> Start() {
    if (m_Thread.joinable()) {
      if (m_Gone.load()) return Refusal("the X display that held the clipboard is gone");
      return {};
    }
    x11::CountXErrors();
    m_Dpy = XOpenDisplay(nullptr);
    if (!m_Dpy) return Refusal("no X display to hold the clipboard");
    m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0) {
      SysError error = LastSysError("eventfd for the clipboard");
      XCloseDisplay(m_Dpy);
      m_Dpy = nullptr;
      return error;
    }
    m_Atoms = {XInternAtom(m_Dpy, "CLIPBOARD", False), XInternAtom(m_Dpy, "TARGETS", False),
               XInternAtom(m_Dpy, "TIMESTAMP", False), XInternAtom(m_Dpy, "UTF8_STRING", False),
               XInternAtom(m_Dpy, "PENSUITE_CLIPBOARD_STAMP", False)};
    long words = XExtendedMaxRequestSize(m_Dpy);
    if (words == 0) words = XMaxRequestSize(m_Dpy);
    m_MaxBytes = static_cast<size_t>(words) * 4 - kChangePropertyHead;
    m_Window = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(m_Dpy, m_Window, PropertyChangeMask);
    XFlush(m_Dpy);
    m_Thread = std::thread([this] { Run(); });
    return {};
  }

  void Wake() {
    const uint64_t one = 1;
    (void)!write(m_WakeFd, &one, sizeof one);
  }

  void Run() {
    pollfd fds[2] = {{ConnectionNumber(m_Dpy), POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
    for (;;) {
      while (XPending(m_Dpy) > 0) {
        XEvent ev;
        XNextEvent(m_Dpy, &ev);
        OnEvent(ev);
      }
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        m_Gone.store(true);
        break;
      }
      if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        (void)!read(m_WakeFd, &count, sizeof count);
        if (m_Stop.load()) return;
        BeginTake();
      }
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    Answer(m_Asked, Refusal("the X display that held the clipboard is gone"));
  }

  void OnEvent(const XEvent& ev) {
    switch (ev.type) {
      case PropertyNotify:
        if (ev.xproperty.window == m_Window && ev.xproperty.atom == m_Atoms.stamp && m_Taking != 0) {
          FinishTake(ev.xproperty.time);
        }
        break;
      case SelectionRequest:
        OnSelectionRequest(ev.xselectionrequest);
        break;
      case SelectionClear:
        // Another client took it; a clear that crossed our own later take changes nothing.
        if (ev.xselectionclear.selection == m_Atoms.clipboard &&
            XGetSelectionOwner(m_Dpy, m_Atoms.clipboard) != m_Window) {
          m_Owned = false;
          m_Text.clear();
        }
        break;
      default:
        break;
    }
  }

  // Taking the selection needs a server time: an empty append to our own
  // window's property comes back with one (PropertyNotify).
  void BeginTake() {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Asked == m_AnsweredTicket) return;
    if (m_AskedText.size() > m_MaxBytes) {
      Answer(m_Asked, Refusal("the text is " + std::to_string(m_AskedText.size()) +
                              " bytes, more than one X request carries (" + std::to_string(m_MaxBytes) + ")"));
      return;
    }
    m_Taking = m_Asked;
    m_TakingText = m_AskedText;
    lock.unlock();
    XChangeProperty(m_Dpy, m_Window, m_Atoms.stamp, m_Atoms.stamp, 8, PropModeAppend, nullptr, 0);
  }

  void FinishTake(Time time) {
    XSetSelectionOwner(m_Dpy, m_Atoms.clipboard, m_Window, time);
    const bool owned = XGetSelectionOwner(m_Dpy, m_Atoms.clipboard) == m_Window;
    if (owned) {
      m_Owned = true;
      m_OwnedSince = time;
      m_Text = std::move(m_TakingText);
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    Answer(m_Taking, owned ? Result<void>{} : Refusal("the X server gave the clipboard to another client"));
    m_Taking = 0;
    m_TakingText.clear();
  }

  // Under m_Lock.
  void Answer(uint64_t ticket, Result<void> result) {
    m_AnsweredTicket = ticket;
    m_Answer = std::move(result);
    m_Answered.notify_all();
  }

  void OnSelectionRequest(const XSelectionRequestEvent& req) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = req.display;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.property = None;
    reply.xselection.time = req.time;
    // A client that names no property is an old one: the target names it.
    const Atom property = req.property != None ? req.property : req.target;
    if (m_Owned && req.selection == m_Atoms.clipboard && Put(req.requestor, property, req.target)) {
      reply.xselection.property = property;
    }
    XSendEvent(m_Dpy, req.requestor, False, NoEventMask, &reply);
  }

  // Writes the text as `target` to the requestor's property; false for a
  // target we do not give.
  bool Put(Window requestor, Atom property, Atom target) {
    if (target == m_Atoms.targets) {
      Atom targets[kTargetCount] = {m_Atoms.targets, m_Atoms.timestamp, m_Atoms.utf8, XA_STRING};
      XChangeProperty(m_Dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), kTargetCount);
    } else if (target == m_Atoms.timestamp) {
      long time = static_cast<long>(m_OwnedSince);
      XChangeProperty(m_Dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&time), 1);
    } else if (target == m_Atoms.utf8) {
      PutBytes(requestor, property, m_Atoms.utf8, m_Text);
    } else if (target == XA_STRING) {
      PutBytes(requestor, property, XA_STRING, ToLatin1(m_Text));
    } else {
      return false;
    }
    return true;
  }

  void PutBytes(Window requestor, Atom property, Atom type, const std::string& bytes) {
    XChangeProperty(m_Dpy, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  }

  std::mutex m_CallLock;  // one SetText at a time; taken before m_Lock
  // The connection and window, made by the first SetText before the thread starts.
  Display* m_Dpy = nullptr;
  Window m_Window = 0;
  Atoms m_Atoms{};
  size_t m_MaxBytes = 0;
  int m_WakeFd = -1;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Gone{false};

  std::mutex m_Lock;  // guards the request and its answer between a caller and the thread
  std::condition_variable m_Answered;
  uint64_t m_Asked = 0;
  std::string m_AskedText;
  uint64_t m_AnsweredTicket = 0;
  Result<void> m_Answer;

  // The thread's own.
  uint64_t m_Taking = 0;  // the ticket whose take waits for its server time
  std::string m_TakingText;
  bool m_Owned = false;
  Time m_OwnedSince = CurrentTime;
  std::string m_Text;

  std::thread m_Thread;
};

}  // namespace

std::unique_ptr<IClipboard> CreateX11Clipboard() { return std::make_unique<X11Clipboard>(); }

}  // namespace platform
