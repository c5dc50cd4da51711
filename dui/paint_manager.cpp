/*
 * Ties a control tree to its window: it owns the root, lays it out to the client size, finds
 * controls, spreads notifications and serves fonts and images. Layout runs once both a root and a
 * non-empty size are known, in whichever order they arrive. Controls report events through
 * SendNotify, while window messages pass through the filters in MessageHandler. Pictures come from
 * the resource archive and are cached by name.
 */
#include "dui/paint_manager.h"

#include "dui/control.h"
#include "dui/resource_zip.h"

#include <QWidget>

#include <algorithm>

namespace dui {

namespace {
constexpr const char* kDefaultFace = "WenQuanYi Micro Hei";
}

CPaintManagerUI::CPaintManagerUI() : m_zip(std::make_unique<ResourceZip>()) {
  m_defaultFont.face = kDefaultFace;
  m_defaultFont.size = 12;
}

CPaintManagerUI::~CPaintManagerUI() {
  // controls reap themselves from the manager while the tree goes
  auto root = std::move(m_pRoot);
  // The tree goes while the manager's other members still exist, because its controls call back
  // into them. m_pRoot is already empty by then, so a lookup made during the teardown finds
  // nothing.
  root.reset();
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (!root) return false;
  // Both pointers may refer to the old tree, which the reset below deletes.
  m_pHot = m_pCaptured = nullptr;
  m_pRoot.reset(root);
  // The manager is handed down before the layout, so that controls can already reach it while they
  // are being placed.
  root->SetManager(this, nullptr, true);
  UpdateLayout();
  return true;
}

void CPaintManagerUI::SetClientSize(const QSize& size) {
  m_szClient = size;
  UpdateLayout();
}

void CPaintManagerUI::UpdateLayout() {
  if (m_pRoot && !m_szClient.isEmpty()) m_pRoot->SetPos(QRect(QPoint(0, 0), m_szClient));
}

void CPaintManagerUI::NeedUpdate() {
  if (m_pHost) m_pHost->update();
}

CControlUI* CPaintManagerUI::FindControl(const QString& name) const {
  return m_pRoot ? m_pRoot->FindControlByName(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(const QPoint& pt) const {
  return m_pRoot ? m_pRoot->FindControlAt(pt) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, const QString& name) const {
  return parent ? parent->FindControlByName(name) : nullptr;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  // Null and repeated entries are refused, so a notifier gets a message once and a single removal
  // is enough.
  if (!notifier || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) return false;
  m_notifiers.push_back(notifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  auto it = std::find(m_notifiers.begin(), m_notifiers.end(), notifier);
  if (it == m_notifiers.end()) return false;
  m_notifiers.erase(it);
  return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  if (!filter || std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end()) return false;
  m_filters.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
  auto it = std::find(m_filters.begin(), m_filters.end(), filter);
  if (it == m_filters.end()) return false;
  m_filters.erase(it);
  return true;
}

void CPaintManagerUI::SendNotify(CControlUI* control, const QString& type, WPARAM wParam, LPARAM lParam) {
  TNotifyUI msg{type, control, wParam, lParam};
  // a notifier may remove itself (or others) while it handles the message
  std::vector<INotifyUI*> copy = m_notifiers;
  for (INotifyUI* n : copy) {
    // Looks the notifier up again because an earlier one may have removed it. One that is added
    // during the round is not in the copy and first hears the next message.
    if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end()) n->Notify(msg);
  }
}

// The first filter that reports the message as handled ends the round and supplies the result.
// When none does, result stays untouched and the caller goes on with its own handling.
bool CPaintManagerUI::MessageHandler(uint32_t msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  std::vector<IMessageFilterUI*> copy = m_filters;
  for (IMessageFilterUI* f : copy) {
    bool handled = false;
    LRESULT r = f->MessageHandler(msg, wParam, lParam, handled);
    if (handled) {
      result = r;
      return true;
    }
  }
  return false;
}

int CPaintManagerUI::AddFont(const QString& face, int sizePx, bool bold, bool underline, bool italic) {
  m_fonts.push_back({face, sizePx, bold, underline, italic});
  // The index is the position in the list, so the first font added gets 0; GetFont takes the same
  // number.
  return static_cast<int>(m_fonts.size()) - 1;
}

namespace {
QFont MakeFont(const TFontInfo& info) {
  QFont f(info.face);
  // "微软雅黑" is not on Linux: the family list falls back to our CJK face
  f.setFamilies({info.face, kDefaultFace});
  // Qt requires a pixel size above zero, so a size of 0 or less becomes 1.
  f.setPixelSize(std::max(1, info.size));
  f.setBold(info.bold);
  f.setUnderline(info.underline);
  f.setItalic(info.italic);
  return f;
}
}  // namespace

QFont CPaintManagerUI::GetFont(int index) const {
  // An index outside the list, such as a label's initial -1, selects the default font.
  if (const TFontInfo* info = GetFontInfo(index)) return MakeFont(*info);
  return GetDefaultFont();
}

const TFontInfo* CPaintManagerUI::GetFontInfo(int index) const {
  if (index < 0 || index >= static_cast<int>(m_fonts.size())) return nullptr;
  return &m_fonts[static_cast<size_t>(index)];
}

void CPaintManagerUI::SetDefaultFont(const QString& face, int sizePx) {
  m_defaultFont.face = face;
  m_defaultFont.size = sizePx;
}

QFont CPaintManagerUI::GetDefaultFont() const { return MakeFont(m_defaultFont); }

bool CPaintManagerUI::SetResourceZip(const QByteArray& zipBytes) {
  // Cached pictures belong to the previous archive, and the same names may mean others in the new
  // one. The cache is emptied even if opening then fails.
  m_images.clear();
  return m_zip->Open(zipBytes);
}

bool CPaintManagerUI::HasResourceZip() const { return m_zip->IsOpen(); }

QByteArray CPaintManagerUI::GetResourceBytes(const QString& name) { return m_zip->Read(name); }

QImage CPaintManagerUI::GetImage(const QString& name) {
  auto it = m_images.find(name);
  if (it != m_images.end()) return it->second;
  QImage img;
  QByteArray bytes = m_zip->Read(name);
  if (!bytes.isEmpty()) img.loadFromData(bytes);
  // Converted once when loaded, since QPainter draws premultiplied pixels fastest. A missing or
  // undecodable picture stays a null image, which callers have to expect.
  if (!img.isNull()) img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // misses are cached too: a skin without a picture is asked on every paint
  m_images.emplace(name, img);
  return img;
}

// Must run before a control's memory goes away, because the hot and captured pointers do not own
// their target and would be left dangling.
void CPaintManagerUI::ReapControl(CControlUI* c) {
  if (m_pHot == c) m_pHot = nullptr;
  if (m_pCaptured == c) m_pCaptured = nullptr;
}

}  // namespace dui
