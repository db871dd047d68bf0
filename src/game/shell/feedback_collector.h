#pragma once
// Sends the player's feedback to the game's web form, or composes a mail with it, and opens
// links.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace kestrane {

class FeedbackCollector : public Component {
  KESTRANE_TYPE(FeedbackCollector)
 public:
  FeedbackCollector();

  std::string sendTextX;

  // Posts the current text to the form, in a routine of its own.
  void Send();
  // Opens "mailto:<receiver>?subject=Feedback&body=<text>" through OpenLink. Subject and body are
  // percent-encoded (line breaks as CR LF), so that no character of the text can end the body
  // early or add a header field.
  void OpenEmailClient();
  // Spaces become '+' in a search-page link, "%20" in any other; then the platform opens it.
  void OpenLink(const std::string& link);

  // The mail link OpenEmailClient hands to OpenLink.
  std::string mailLink() const;

  // Fixed when the component is made (shown by --dump, never read from content).
  std::string kReceiverEmailAddress;
  std::string URL;

 private:
  Routine Post(std::string s1);
};

}  // namespace kestrane
