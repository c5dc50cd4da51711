#include "penpanel/app/stand_in/guid_page.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

GuidPage::GuidPage() {
  setObjectName(QStringLiteral("GuidPage"));
  setMinimumSize(1000, 670);
  ZVBoxUI* box = PageBox(this);
  box->SetBkColor(QColor(0, 0, 0, 150));
  box->AddStretch();
  ZLabelUI* text = CreateLabel(QStringLiteral("GuideText"), QStringLiteral("新功能引导"), 0xFFFFFFFF, 29, 0, 40);
  box->Add(text);
  auto* row = new ZHBoxUI();
  row->setFixedHeight(36);
  row->AddStretch();
  ZButton* close = CreateButton(QStringLiteral("GuideClose"), QStringLiteral("知道了"), 0xFFFFFFFF, 2, 120, 36);
  close->SetBkColor(OpaqueColor(GetColor("Color_Norvi")));
  close->radiusX = close->radiusY = 18;
  connect(close, &ZButton::Clicked, this, [this] { hide(); });
  row->Add(close);
  row->AddStretch();
  box->AddSpace(20);
  box->Add(row);
  box->AddStretch();
}

GuidPage* GuidPage::GetInstance() {
  if (!Instance<GuidPage>()) Instance<GuidPage>() = new GuidPage();
  return Instance<GuidPage>();
}

void GuidPage::ShowGuide() {
  show();
  raise();
}

}  // namespace penpanel
