#include "penpanel/app/stand_in/calibrate_dlg.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

ZScreenCalibrateDlg* ZScreenCalibrateDlg::GetInstance() {
  if (!Instance<ZScreenCalibrateDlg>()) Instance<ZScreenCalibrateDlg>() = new ZScreenCalibrateDlg();
  return Instance<ZScreenCalibrateDlg>();
}

}  // namespace penpanel
