#pragma once
// The names of the messages on the command bus. Compared by value, case-sensitively;
// the bus never trims or folds them.

namespace penpanel::msg {

inline constexpr char NewDevConnected[] = "NewDevConnected";
inline constexpr char DevRemoved[] = "DevRemoved";
inline constexpr char UpDateDevList[] = "UpDateDevList";
inline constexpr char DevConnected[] = "DevConnected";
inline constexpr char DevDisConnected[] = "DevDisConnected";
inline constexpr char UIConfigChanged[] = "UIConfigChanged";
inline constexpr char CheckDevCfg[] = "CheckDevCfg";
inline constexpr char VKeyboardChanged[] = "VKeyboardChanged";
inline constexpr char DevConfigChanged[] = "DevConfigChanged";
inline constexpr char SwitchScreen[] = "SwitchScreen";
inline constexpr char MuxKeyDown[] = "MuxKeyDown";
inline constexpr char ShowEKeysValue[] = "ShowEKeysValue";
inline constexpr char ShowHKeyValue[] = "ShowHKeyValue";
inline constexpr char TouchHKeyUP[] = "TouchHKeyUP";
inline constexpr char ShowCfgWnd[] = "ShowCfgWnd";
inline constexpr char ShowCfgWnd_Force[] = "ShowCfgWnd_Force";
inline constexpr char ConfigIndexChanged[] = "ConfigIndexChanged";
inline constexpr char CORE_MONITOR_CHANGED[] = "CORE_MONITOR_CHANGED";
inline constexpr char AddOneNewApp[] = "AddOneNewApp";
inline constexpr char RunAsAdmin[] = "RunAsAdmin";
inline constexpr char DisplaySettingsChanged[] = "DisplaySettingsChanged";
inline constexpr char Ctrl_NORVI[] = "Ctrl_NORVI";
inline constexpr char Ctrl_VER[] = "Ctrl_VER";
inline constexpr char Ctrl_TEST[] = "Ctrl_TEST";
inline constexpr char PowerInfo[] = "PowerInfo";
inline constexpr char SwitchDev[] = "SwitchDev";
inline constexpr char SwitchToDevDetailPage[] = "SwitchToDevDetailPage";
inline constexpr char ShowAppNeedUpdateDot[] = "ShowAppNeedUpdateDot";
inline constexpr char CheckUpdate[] = "CheckUpdate";
inline constexpr char AppNeedUpdate[] = "AppNeedUpdate";
inline constexpr char AppNotNeedUpdate[] = "AppNotNeedUpdate";
// The update list could not be fetched or read (not one of the shell's own names below).
inline constexpr char AppUpdateCheckFailed[] = "AppUpdateCheckFailed";
inline constexpr char DownNewVersion[] = "DownNewVersion";
inline constexpr char ProgressOfDown[] = "ProgressOfDown";
inline constexpr char AppDownFinish[] = "AppDownFinish";
inline constexpr char AppDownFail[] = "AppDownFail";
inline constexpr char InstallNewVersion[] = "InstallNewVersion";
inline constexpr char ZKeySettingPage_UpdatedKeySetting[] = "ZKeySettingPage_UpdatedKeySetting";
inline constexpr char ZKeySettingPanel_OK[] = "ZKeySettingPanel_OK";
inline constexpr char ZKeySettingPanel_Cancel[] = "ZKeySettingPanel_Cancel";
inline constexpr char ZDialSettingPage_OK[] = "ZDialSettingPage_OK";
inline constexpr char ZDialSettingPage_Cancel[] = "ZDialSettingPage_Cancel";
inline constexpr char ZAppListDlg_OK[] = "ZAppListDlg_OK";
inline constexpr char PressureControlPointChanged[] = "PressureControlPointChanged";
inline constexpr char TabletMapAreaChanged[] = "TabletMapAreaChanged";
inline constexpr char SelectedScreenChanged[] = "SelectedScreenChanged";
inline constexpr char HotKeySwitchDisplay[] = "HotKeySwitchDisplay";
inline constexpr char SetTabAreaModelToCustomArea[] = "SetTabAreaModelToCustomArea";
inline constexpr char ShowWndMinimized[] = "ShowWndMinimized";
inline constexpr char HideWnd[] = "HideWnd";
inline constexpr char SetFocus[] = "SetFocus";
inline constexpr char MsgType_Exit[] = "MsgType_Exit";
inline constexpr char SkinChanged[] = "SkinChanged";
inline constexpr char DriverHasOpen[] = "DriverHasOpen";
inline constexpr char CaptureScreen[] = "CaptureScreen";
inline constexpr char CalibrateData[] = "CalibrateData";
inline constexpr char VKeyBoard_NameChanged[] = "VKeyBoard_NameChanged";
inline constexpr char VKeyBoard_KeySettingChanged[] = "VKeyBoard_KeySettingChanged";
inline constexpr char ShowVKeyBoard[] = "ShowVKeyBoard";
inline constexpr char SelectKeyGroup[] = "SelectKeyGroup";
inline constexpr char UpdateKeyViewWnd[] = "UpdateKeyViewWnd";
inline constexpr char VKeyboardDeleted[] = "VKeyboardDeleted";
inline constexpr char VKeyBoardWndVisibleStatuChanged[] = "VKeyBoardWndVisibleStatuChanged";
inline constexpr char UpdateVKeyWndPosition[] = "UpdateVKeyWndPosition";
inline constexpr char ShowVKeyBoardMngPage[] = "ShowVKeyBoardMngPage";
inline constexpr char ShowKeySettingPage[] = "ShowKeySettingPage";
inline constexpr char HKeyDown[] = "HKeyDown";
inline constexpr char PreciseMode[] = "PreciseMode";
inline constexpr char PenChanged[] = "PenChanged";
inline constexpr char ReLoadPen[] = "ReLoadPen";
inline constexpr char CurKeyGroupIndex[] = "CurKeyGroupIndex";
inline constexpr char KeyGroupUp[] = "KeyGroupUp";
inline constexpr char KeyGroupDown[] = "KeyGroupDown";
inline constexpr char DriverStatus[] = "DriverStatus";
inline constexpr char UpdatePrimaryPenData[] = "UpdatePrimaryPenData";
inline constexpr char CurAppPathInDriver[] = "CurAppPathInDriver";
inline constexpr char ShowPrimaryPenDataWnd[] = "ShowPrimaryPenDataWnd";
inline constexpr char UpdateSysSettingPage[] = "UpdateSysSettingPage";
inline constexpr char UpdateProfbPage_pEdit[] = "UpdateProfbPage_pEdit";
inline constexpr char UpdateProfbPage_pREdit[] = "UpdateProfbPage_pREdit";
inline constexpr char UpdateProfbPage_imageC[] = "UpdateProfbPage_imageC";
inline constexpr char ShortcutPage_RelayoutItems[] = "ShortcutPage_RelayoutItems";
inline constexpr char DPIChanged[] = "DPIChanged";
inline constexpr char AppListScrollToEnd[] = "AppListScrollToEnd";
inline constexpr char TabletMapAreaEditTextChanged[] = "TabletMapAreaEditTextChanged";
inline constexpr char UpdateAppItemHotStatu[] = "UpdateAppItemHotStatu";
inline constexpr char ResetToDefaultConfig[] = "ResetToDefaultConfig";

// Every name above, in declaration order.
inline constexpr const char* kAllNames[] = {
    NewDevConnected, DevRemoved, UpDateDevList, DevConnected,
    DevDisConnected, UIConfigChanged, CheckDevCfg, VKeyboardChanged,
    DevConfigChanged, SwitchScreen, MuxKeyDown, ShowEKeysValue,
    ShowHKeyValue, TouchHKeyUP, ShowCfgWnd, ShowCfgWnd_Force,
    ConfigIndexChanged, CORE_MONITOR_CHANGED, AddOneNewApp, RunAsAdmin,
    DisplaySettingsChanged, Ctrl_NORVI, Ctrl_VER, Ctrl_TEST,
    PowerInfo, SwitchDev, SwitchToDevDetailPage, ShowAppNeedUpdateDot,
    CheckUpdate, AppNeedUpdate, AppNotNeedUpdate, DownNewVersion,
    ProgressOfDown, AppDownFinish, AppDownFail, InstallNewVersion,
    ZKeySettingPage_UpdatedKeySetting, ZKeySettingPanel_OK, ZKeySettingPanel_Cancel, ZDialSettingPage_OK,
    ZDialSettingPage_Cancel, ZAppListDlg_OK, PressureControlPointChanged, TabletMapAreaChanged,
    SelectedScreenChanged, HotKeySwitchDisplay, SetTabAreaModelToCustomArea, ShowWndMinimized,
    HideWnd, SetFocus, MsgType_Exit, SkinChanged,
    DriverHasOpen, CaptureScreen, CalibrateData, VKeyBoard_NameChanged,
    VKeyBoard_KeySettingChanged, ShowVKeyBoard, SelectKeyGroup, UpdateKeyViewWnd,
    VKeyboardDeleted, VKeyBoardWndVisibleStatuChanged, UpdateVKeyWndPosition, ShowVKeyBoardMngPage,
    ShowKeySettingPage, HKeyDown, PreciseMode, PenChanged,
    ReLoadPen, CurKeyGroupIndex, KeyGroupUp, KeyGroupDown,
    DriverStatus, UpdatePrimaryPenData, CurAppPathInDriver, ShowPrimaryPenDataWnd,
    UpdateSysSettingPage, UpdateProfbPage_pEdit, UpdateProfbPage_pREdit, UpdateProfbPage_imageC,
    ShortcutPage_RelayoutItems, DPIChanged, AppListScrollToEnd, TabletMapAreaEditTextChanged,
    UpdateAppItemHotStatu, ResetToDefaultConfig,
};

// Messages Penpanel's own parts exchange among themselves; not in the list above.
inline constexpr char CloseApp[] = "CloseApp";
inline constexpr char CheckWndFocuse[] = "CheckWndFocuse";
inline constexpr char UpdateButtonsMouseEnterAndLeaveStatus[] = "UpdateButtonsMouseEnterAndLeaveStatus";
inline constexpr char CMD_ShowGuidPage[] = "CMD_ShowGuidPage";
inline constexpr char CMD_ShowGuidPage_VKeyboard[] = "CMD_ShowGuidPage_VKeyboard";
inline constexpr char ZShowEKeyValueDlg_ShowEKeyValue[] = "ZShowEKeyValueDlg_ShowEKeyValue";
inline constexpr char Hide_LabAndComb[] = "Hide_LabAndComb";
inline constexpr char RELAYOUT_UI[] = "RELAYOUT_UI";
inline constexpr char DriverNotResponding[] = "DriverNotResponding";
inline constexpr char QUERY_PLUGINS_FINISH[] = "QUERY_PLUGINS_FINISH";
inline constexpr char CMD_RELOAD_LOCAL_PLUGIN[] = "CMD_RELOAD_LOCAL_PLUGIN";
inline constexpr char CMD_LOCAL_PLUGIN_DELETED[] = "CMD_LOCAL_PLUGIN_DELETED";
inline constexpr char CMD_PLUGIN_DOWN_FINISH[] = "CMD_PLUGIN_DOWN_FINISH";
inline constexpr char MSG_ZDownItem_DownProgress[] = "MSG_ZDownItem_DownProgress";
inline constexpr char MSG_ZDownItem_DownFinished[] = "MSG_ZDownItem_DownFinished";
inline constexpr char MSG_ZDownItem_DownFail[] = "MSG_ZDownItem_DownFail";
inline constexpr char ImgDownFinshed[] = "ImgDownFinshed";

}  // namespace penpanel::msg
