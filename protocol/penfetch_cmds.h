#pragma once
// Penfetch's mail commands: what Penpanel and Penhost send it and what it
// answers Penpanel. Every mail is one JSON object (value 666) whose integer
// "cmd" names the command; the arguments are further members beside "cmd"
// (not inside "param"). Both ends and their tests include this header.

namespace protocol {

// To Penfetch's mailbox ("Mail_Server").
inline constexpr int kCmdServerExit = 761313;            // ends Penfetch
inline constexpr int kCmdServerShowAd = 761314;          // corner advertisements on
inline constexpr int kCmdServerHideAd = 761315;          // corner advertisements off
inline constexpr int kCmdServerLoopAds = 761316;         // rotating advertisements, answered by 762001
inline constexpr int kCmdServerSubmitRecord = 761317;    // {"data": {"RDCode", "Record"}}, from Penhost
inline constexpr int kCmdServerEnableFeedback = 761318;  // usage-record upload on
inline constexpr int kCmdServerDisableFeedback = 761319; // usage-record upload off
inline constexpr int kCmdServerDataPath = 761320;        // {"DataPath"}: Penpanel's data folder
inline constexpr int kCmdServerDownload = 761321;        // {"Url"}, answered by 762002

// From Penfetch to Penpanel's mailbox ("Mail_CfgApp").
inline constexpr int kCmdServerHello = 762000;      // once, after Penfetch's mailbox opened
inline constexpr int kCmdServerLoopAdList = 762001; // {"data": [{"url", "ImgSavePath"}] or null}
inline constexpr int kCmdServerDownloaded = 762002; // {"data": {"FileSavePath", "url", "statu"} or null}

// Member names.
inline constexpr const char* kServerMemberCmd = "cmd";
inline constexpr const char* kServerMemberData = "data";
inline constexpr const char* kServerMemberDataPath = "DataPath";
inline constexpr const char* kServerMemberUrl = "Url";

// Penfetch's own mailbox size.
inline constexpr unsigned kServerMailSize = 1048576;

}  // namespace protocol
