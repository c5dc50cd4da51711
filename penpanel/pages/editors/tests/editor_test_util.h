#pragma once
// The editors as the device detail page holds them: a floating child of a
// host standing in for its content box, the size of the main window; a
// simulated device made current; screenshots into the build's screens/.

#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/base/color_table.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/editors/editor_base.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace penpanel::testing {

inline constexpr int kHostW = 1100;
inline constexpr int kHostH = 720;

inline void UseModel(const QString& model) {
  DeviceInfo info;
  info.uuid = "dev-" + model;
  info.modelCode = model;
  info.maxX = 50800;
  info.maxY = 31750;
  info.maxP = 8191;
  SetCurrentDeviceInfo(info);
}

inline void UseSkin(int skin) {
  SetSkin(skin);
  SetSkinFolder(SkinFolderFor(skin));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
}

// A plain host, painted in the main window's colour.
inline std::unique_ptr<QWidget> MakeHost() {
  auto host = std::make_unique<QWidget>();
  host->resize(kHostW, kHostH);
  host->setAutoFillBackground(true);
  QPalette pal = host->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(GetColor("MainWindow_BkColor")));
  host->setPalette(pal);
  host->show();
  return host;
}

inline void Attach(ZControlUI* editor, QWidget* host) {
  editor->SetFloat(true, false, false);
  editor->setParent(host);
}

template <typename T>
T* Find(QWidget* root, const QString& name) {
  T* w = root->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

// Scrolls `box` so that the child of it holding `w` is at the top.
inline void RevealIn(ZBoxUI* box, QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    int pos = 0;
    if (box->GetChildPos(p, pos)) {
      box->UpdateLayout();
      box->SetVScrollPos(pos);
      box->UpdateLayout();
      return;
    }
  }
}

// After the pending layout and paint, as a user sees it.
inline void Click(QWidget* w) {
  PumpEvents();
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// A key pressed and released, as the keyboard hook reports it.
inline void TapKey(EditorBase* editor, uint32_t vk) {
  editor->OnHookKey(WM_KEYDOWN, vk);
  editor->OnHookKey(WM_KEYUP, vk);
}

inline void SaveShot(QWidget* w, const QString& file) {
  QDir().mkpath(PENSUITE_SCREENS_DIR);
  PumpEvents();
  w->repaint();
  PumpEvents();
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  ASSERT_TRUE(image.save(QString(PENSUITE_SCREENS_DIR "/") + file));
}

}  // namespace penpanel::testing
