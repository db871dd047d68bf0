#pragma once
// The game's registrations with outside services: its advertising identifier, the feedback
// form and mailbox, the reachability probe, the search-page marker and the link added to
// shares. Each is a constant of the game; the `services` block of project.json may override it
// (for tests against local servers, or a new registration).
#include <string>

namespace kestrane::shell {

// Defaults.
inline constexpr const char* kAdsGameId = "4721936";  // 7 digits
inline constexpr const char* kFeedbackFormUrl = "https://forms.kestrane.example/d/e/kestrane-feedback/formResponse";
inline constexpr const char* kFeedbackFieldId = "731904528";  // 9 digits
inline constexpr const char* kFeedbackEmail = "feedback@kestrane.example";
inline constexpr const char* kProbeUrl = "https://example.com/";
inline constexpr const char* kSearchPageMarker = "www.search.example/search";
inline constexpr const char* kShareLink = "https://kestrane.example/play";

// With the overrides: services.ads.gameId, services.web.formUrl, services.web.formField,
// services.feedback.email, services.web.probeUrl, services.links.searchMarker,
// services.share.link.
std::string adsGameId();
std::string feedbackFormUrl();
std::string feedbackFieldId();
std::string feedbackEmail();
std::string probeUrl();
std::string searchPageMarker();
std::string shareLink();

}  // namespace kestrane::shell
