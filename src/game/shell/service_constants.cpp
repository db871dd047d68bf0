/*
 * Each getter passes a block name, a key and the built-in constant to serviceString, so the
 * constant serves as the default for that setting. Nothing is kept here: the lookup is made again
 * on each call.
 */
#include "game/shell/service_constants.h"

#include "platform/services/service_settings.h"

namespace kestrane::shell {

std::string adsGameId() { return serviceString("ads", "gameId", kAdsGameId); }
std::string feedbackFormUrl() { return serviceString("web", "formUrl", kFeedbackFormUrl); }
std::string feedbackFieldId() { return serviceString("web", "formField", kFeedbackFieldId); }
std::string feedbackEmail() { return serviceString("feedback", "email", kFeedbackEmail); }
std::string probeUrl() { return serviceString("web", "probeUrl", kProbeUrl); }
std::string searchPageMarker() { return serviceString("links", "searchMarker", kSearchPageMarker); }
std::string shareLink() { return serviceString("share", "link", kShareLink); }

}  // namespace kestrane::shell
