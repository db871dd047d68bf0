/*
 * Offers two ways to deliver the text in sendTextX: a post to the web form, run as a routine that
 * reports progress through ShellNotice, or a mail link for the platform to open. Mail links and
 * ordinary links both leave through OpenLink, which replaces any spaces left in them.
 */
#include "game/shell/feedback_collector.h"

#include "game/shell/service_constants.h"
#include "game/shell/shell_notice.h"
#include "platform/engine/engine.h"
#include "platform/services/web_request.h"

namespace kestrane {

KESTRANE_DESCRIBE(FeedbackCollector, Component) {
  return b.doc("Posts the player's feedback to the web form, composes a feedback mail, and opens links.").base(Component::Type())
      .field("sendTextX", &FeedbackCollector::sendTextX)
      .field("kReceiverEmailAddress", &FeedbackCollector::kReceiverEmailAddress, kFieldReadOnly)
      .field("URL", &FeedbackCollector::URL, kFieldReadOnly)
      .method("Send", &FeedbackCollector::Send)
      .method("OpenEmailClient", &FeedbackCollector::OpenEmailClient)
      .method("OpenLink", &FeedbackCollector::OpenLink)
      .build();
}

FeedbackCollector::FeedbackCollector()
    : kReceiverEmailAddress(shell::feedbackEmail()), URL(shell::feedbackFormUrl()) {}

// Post takes the text by value, so editing sendTextX while the request is under way does not
// change what is sent.
void FeedbackCollector::Send() { engine().startRoutine(this, Post(sendTextX)); }

// The player is told at once that the text is on its way, and then how it went: an answer
// with an error status counts as a failure, as no answer does.
Routine FeedbackCollector::Post(std::string s1) {
  WWWForm form;
  // The form expects its field to be named "entry." followed by the field's id.
  form.AddField("entry." + shell::feedbackFieldId(), s1);
  std::shared_ptr<WebRequest> request = Web::Post(URL, form);
  ShellNotice::show("feedback_sending", "Sending your feedback...");
  co_await WaitUntilDone(request);
  if (request->error.empty()) ShellNotice::show("feedback_sent", "Thank you! Your feedback was sent.");
  else ShellNotice::show("feedback_failed", "Feedback not sent: check the connection and try again.");
}

namespace {
// A mail body's line breaks are CR LF.
std::string crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Adds a CR only where one is missing: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
    // The test for i == 0 keeps a leading line feed from reading before the start of the text.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}
}  // namespace

std::string FeedbackCollector::mailLink() const {
  // The line breaks are converted before encoding, because afterwards no raw line feed would be
  // left to find. The angle brackets around the text are encoded with it.
  return "mailto:" + kReceiverEmailAddress + "?subject=" + percentEncode("Feedback") + "&body=" +
         percentEncode(crlf("<" + sendTextX + ">"));
}

void FeedbackCollector::OpenEmailClient() { OpenLink(mailLink()); }

void FeedbackCollector::OpenLink(const std::string& link) {
  // Decided once for the whole link: "a b" becomes "a+b" or "a%20b". Other characters pass through
  // unchanged, so the caller must already have encoded whatever needs it.
  const std::string space = link.find(shell::searchPageMarker()) != std::string::npos ? "+" : "%20";
  std::string out;
  for (char c : link) {
    if (c == ' ') out += space;
    else out += c;
  }
  engine().application.OpenURL(out);
}

}  // namespace kestrane
