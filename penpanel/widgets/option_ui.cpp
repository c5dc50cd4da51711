/*
 * Tracks which options share a group name and keeps at most one of them marked when a selection
 * changes. A click goes through OnClicked to SetSelected, which looks up the fellow members in the
 * installed table and clears them. The table holds bare pointers, so options enter and leave it
 * through SetGroupName and leave it again on destruction. A table must be installed before an
 * option joins a group.
 */
#include "penpanel/widgets/option_ui.h"

#include <algorithm>

namespace penpanel {
namespace {

ServiceSlot<ZOptionGroups> g_OptionGroups("the option groups (ZOptionGroups)");

QMap<QString, OptionGroup>& Groups() { return TheOptionGroups().Groups(); }

}  // namespace

void InstallOptionGroups(ZOptionGroups* groups) { g_OptionGroups.Install(groups); }

ZOptionGroups& TheOptionGroups() { return g_OptionGroups.Get(); }

ZOptionUI::ZOptionUI(QWidget* parent) : ZButton(parent) {
  connect(this, &ZButton::clicked, this, &ZOptionUI::OnClicked);
  setCursor(Qt::PointingHandCursor);
}

ZOptionUI::~ZOptionUI() {
  if (!m_GroupName.isEmpty()) RemoveOptionFromGroup(this, m_GroupName);
}

void ZOptionUI::SetGroupName(const QString& name) {
  // Leaving comes first because the removal needs the old name. The selected flag is not touched
  // here.
  if (!m_GroupName.isEmpty()) RemoveOptionFromGroup(this, m_GroupName);
  m_GroupName = name;
  if (!name.isEmpty()) AddOptionToGroup(this, name);
}

void ZOptionUI::SetSelected(bool select, bool notify) {
  if (select == selected) return;
  selected = select;
  if (!m_GroupName.isEmpty()) {
    // The others lose their mark without a SelectChanged of their own; listeners hear only from
    // the option that was set.
    for (ZOptionUI* other : GetOptionGroup(m_GroupName)) {
      if (other == this) continue;
      other->selected = false;
      other->update();
    }
  }
  if (notify) emit SelectChanged(this);
  update();
}

void ZOptionUI::OnClicked() {
  if (!m_GroupName.isEmpty()) {
    // A click on the marked radio button does nothing, so clicking cannot leave a group without a
    // selection.
    if (!selected) SetSelected(true, true);
  } else {
    SetSelected(!selected, true);
  }
}

ZOptionUI* CreateOption(const QString& name, const QString& text, const QColor& textColor, int fontIndex, int width,
                        int height, const QString& group) {
  // Created without a parent, so the caller must place it in a widget tree or delete it. A width
  // or height of 0 or less leaves that dimension unfixed.
  auto* o = new ZOptionUI(nullptr);
  o->setObjectName(name);
  o->SetText(text);
  o->textColor = textColor;
  o->fontIndex = fontIndex;
  if (width > 0) o->setFixedWidth(width);
  if (height > 0) o->setFixedHeight(height);
  o->SetGroupName(group);
  return o;
}

QList<ZOptionUI*> GetOptionGroup(const QString& group) {
  auto it = Groups().find(group);
  if (it == Groups().end()) return {};
  QList<ZOptionUI*> members = it->values();
  std::sort(members.begin(), members.end(), std::less<ZOptionUI*>());
  return members;
}

const OptionGroup* FindOptionGroup(const QString& group) {
  auto it = Groups().constFind(group);
  return it == Groups().constEnd() ? nullptr : &it.value();
}

void AddOptionToGroup(ZOptionUI* option, const QString& group) { Groups()[group].insert(option); }

void RemoveOptionFromGroup(ZOptionUI* option, const QString& group) {
  // An option deleted after the table went (at the process's end) has no group left to leave.
  ZOptionGroups* table = g_OptionGroups.Find();
  if (!table) return;
  auto it = table->Groups().find(group);
  if (it != table->Groups().end()) it->remove(option);
}

void SelectOptionByName(QWidget* parent, const QString& name, bool select, bool notify) {
  if (!parent) return;
  // The search covers all descendants, but only the first match is changed.
  for (ZOptionUI* o : parent->findChildren<ZOptionUI*>(name)) {
    o->SetSelected(select, notify);
    return;
  }
}

}  // namespace penpanel
