#pragma once
// The kit's radio button and check box in one class: options sharing a group
// name form a radio group through the table of option groups the application
// installs; an option without a group name is a check box. GUI thread only.

#include "penpanel/base/installed_service.h"
#include "penpanel/widgets/label_button.h"

#include <QList>
#include <QMap>
#include <QSet>

namespace penpanel {

class ZOptionUI : public ZButton {
  Q_OBJECT
 public:
  explicit ZOptionUI(QWidget* parent = nullptr);
  ~ZOptionUI() override;
  QString GetClassName() const override { return "ZOptionUI"; }

  void SetGroupName(const QString& name);
  QString GetGroupName() const { return m_GroupName; }
  bool IsSelected() const { return selected; }
  void SetSelected(bool select, bool notify);

 signals:
  void SelectChanged(ZOptionUI* option);

 public slots:
  void OnClicked();

 private:
  QString m_GroupName;
};

using OptionGroup = QSet<ZOptionUI*>;

// The radio groups by name; an entry stays once created (possibly empty).
class ZOptionGroups {
 public:
  QMap<QString, OptionGroup>& Groups() { return m_Groups; }
  // `prefix` followed by a number this table has not handed out before.
  QString NewGroupName(const QString& prefix) { return prefix + QString::number(++m_Made); }

 private:
  QMap<QString, OptionGroup> m_Groups;
  int m_Made = 0;
};

void InstallOptionGroups(ZOptionGroups* groups);
// The installed one; aborts while none is.
ZOptionGroups& TheOptionGroups();
using InstalledOptionGroups = ScopedService<ZOptionGroups, &InstallOptionGroups>;

ZOptionUI* CreateOption(const QString& name, const QString& text, const QColor& textColor, int fontIndex, int width,
                        int height, const QString& group);
QList<ZOptionUI*> GetOptionGroup(const QString& group);  // ascending address order
const OptionGroup* FindOptionGroup(const QString& group);
void AddOptionToGroup(ZOptionUI* option, const QString& group);
void RemoveOptionFromGroup(ZOptionUI* option, const QString& group);
void SelectOptionByName(QWidget* parent, const QString& name, bool select, bool notify);

}  // namespace penpanel
