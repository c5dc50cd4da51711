#pragma once
// The addresses the settings page opens, and the feedback mail.

#include <QString>

namespace penpanel {

inline constexpr const char* kMicroblogUrl = "https://microblog.norvi.example/";
inline constexpr const char* kVideoSiteUrl = "https://video.norvi.example/";
inline constexpr const char* kPrivacyUrlCn = "https://www.cn.norvi.example/privacy";
inline constexpr const char* kPrivacyUrl = "https://www.norvi.example/privacy";
inline constexpr const char* kLicenceUrlCn = "https://www.cn.norvi.example/licence";
inline constexpr const char* kLicenceUrl = "https://www.norvi.example/licence";
inline constexpr const char* kHomeUrlCn = "https://www.cn.norvi.example/";
inline constexpr const char* kHomeUrl = "https://www.norvi.example/";
inline constexpr const char* kUpdateLogUrlCn = "https://www.cn.norvi.example/driver-updates";
inline constexpr const char* kUpdateLogUrl = "https://www.norvi.example/driver-updates";
inline constexpr const char* kServiceMailbox = "service@norvi.example";

// "mailto:?to=<service mailbox>&subject=&body=<body>" with the body
// percent-encoded, so that no text of the device ends it or adds fields.
QString FeedbackMailUrl(const QString& body);

}  // namespace penpanel
