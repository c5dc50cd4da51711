#include "penpanel/app/stand_in/pen_data_wnd.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;
namespace fj = foundation::json;

ZPrimaryPenDataWnd::ZPrimaryPenDataWnd() {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setWindowTitle(Translate(QStringLiteral("笔数据")));
  setFixedSize(360, 120);
  ZVBoxUI* box = PageBox(this);
  box->SetBkColor(OpaqueColor(GetColor("SettingPageBK")));
  m_Values = CreateLabel(QStringLiteral("PenDataValues"), QString(), GetColor("Text"), 4, 0, 0);
  box->Add(m_Values);
}

ZPrimaryPenDataWnd::~ZPrimaryPenDataWnd() { ICmdMsgHandler::Unregister(this); }

ZPrimaryPenDataWnd* ZPrimaryPenDataWnd::GetInstance() {
  if (!Instance<ZPrimaryPenDataWnd>()) Instance<ZPrimaryPenDataWnd>() = new ZPrimaryPenDataWnd();
  return Instance<ZPrimaryPenDataWnd>();
}

void ZPrimaryPenDataWnd::ShowWnd() {
  m_FirstSampleLogged = false;
  SendDriverMsg(QLatin1String(protocol::kMsgShowPenData), Json::Value());
  show();
}

void ZPrimaryPenDataWnd::HideWnd() {
  SendDriverMsg(QLatin1String(protocol::kMsgClosePenData), Json::Value());
  hide();
}

void ZPrimaryPenDataWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name != QLatin1String(msg::UpdatePrimaryPenData)) return;
  const Json::Value& p = param.jsParam;
  const QString text = QStringLiteral("X %1  Y %2  P %3")
                           .arg(fj::GetInt64(p, "X"))
                           .arg(fj::GetInt64(p, "Y"))
                           .arg(fj::GetInt64(p, "P"));
  m_Values->SetText(text);
  if (!m_FirstSampleLogged) {
    m_FirstSampleLogged = true;
    TheLogFile().WriteLog(QStringLiteral("live pen data: ") + text);
  }
}

}  // namespace penpanel
