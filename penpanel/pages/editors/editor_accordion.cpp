#include "penpanel/pages/editors/editor_accordion.h"

#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QElapsedTimer>

namespace penpanel {
namespace {

ZVBoxUI* FindBox(QWidget* container, const ZOptionUI* header, const char* key) {
  if (!container || !header || !header->sProperty_UI::userData.isObject()) return nullptr;
  const Json::Value& v = header->sProperty_UI::userData[key];
  if (!v.isString()) return nullptr;
  return container->findChild<ZVBoxUI*>(QString::fromStdString(v.asString()));
}

}  // namespace

ZVBoxUI* FindHeaderPanel(QWidget* container, const ZOptionUI* header) { return FindBox(container, header, "Pannel"); }
ZVBoxUI* FindHeaderBody(QWidget* container, const ZOptionUI* header) { return FindBox(container, header, "Body"); }

void AnimatePanelHeights(QWidget* editor, ZControlUI* a, int aFrom, int aTo, ZControlUI* b, int bFrom, int bTo,
                         int durationMs) {
  if (durationMs > 0) {
    if (editor) editor->setEnabled(false);
    QElapsedTimer clock;
    clock.start();
    for (qint64 t = 0; t < durationMs; t = clock.elapsed()) {
      if (a) a->setFixedHeight(static_cast<int>(aFrom + (int64_t{aTo} - aFrom) * t / durationMs));
      if (b) b->setFixedHeight(static_cast<int>(bFrom + (int64_t{bTo} - bFrom) * t / durationMs));
      if (editor) editor->repaint();
    }
    if (editor) editor->setEnabled(true);
  }
  if (a) a->setFixedHeight(aTo);
  if (b) b->setFixedHeight(bTo);
}

void ExpandAccordionPanel(QWidget* editor, ZVBoxUI* container, ZOptionUI* header, bool forceScroll, bool animate) {
  if (!header || !container) return;
  ZVBoxUI* panel = FindHeaderPanel(container, header);
  ZVBoxUI* body = FindHeaderBody(container, header);
  if (!panel || !body) return;
  body->setVisible(true);
  const int open = panel->GetContentHeight();
  bool closedOther = false;
  for (ZOptionUI* other : GetOptionGroup(header->GetGroupName())) {
    // Headers of an editor being deleted may still share the group's name.
    if (other == header || !container->isAncestorOf(other)) continue;
    ZVBoxUI* otherPanel = FindHeaderPanel(container, other);
    ZVBoxUI* otherBody = FindHeaderBody(container, other);
    if (!otherPanel || !otherBody || !otherBody->IsVisible()) continue;
    AnimatePanelHeights(editor, otherPanel, otherPanel->GetContentHeight(), kClosedPanelHeight, panel,
                        kClosedPanelHeight, open, animate ? kAccordionMs : 0);
    otherBody->setVisible(false);
    otherPanel->setFixedHeight(otherPanel->GetContentHeight());
    closedOther = true;
  }
  if (!closedOther) panel->setFixedHeight(open);
  container->UpdateLayout();
  int pos = 0;
  if (container->GetChildPos(panel, pos) && (forceScroll || pos < container->GetVScrollPos()))
    container->SetVScrollPos(pos);
  if (editor) editor->update();
}

}  // namespace penpanel
