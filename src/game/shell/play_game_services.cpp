/*
 * Drives sign-in and score reporting, both of which answer later through callbacks. Initialize
 * sets up the client, hands over the leaderboard identifiers in force and then asks for sign-in.
 * Each postscore method goes through postScore, which parses ScoreNumber, resolves the board and
 * sends the report. The callbacks write to the shared ShellSummary first and to this component
 * only if it still exists, so the outcome of a run outlives the scene.
 */
#include "game/shell/play_game_services.h"

#include <climits>

#include "game/shell/leaderboard_ids.h"
#include "game/shell/shell_summary.h"
#include "platform/engine/engine.h"
#include "platform/services/game_services.h"
#include "platform/services/local_game_services.h"

namespace kestrane {

KESTRANE_DESCRIBE(PlayGameServices, Component) {
  return b.doc("Signs the player in to the game services and reports ScoreNumber to one of six leaderboards.").base(Component::Type())
      .field("debugtext", &PlayGameServices::debugtext, "Published: progress of sign-in and score reports, in words.")
      .field("ScoreNumber", &PlayGameServices::ScoreNumber, "The score the postscore operations report (a signed 32-bit decimal).")
      .field("signed", &PlayGameServices::signed_, "Published: whether sign-in succeeded.")
      .field("check", &PlayGameServices::check, "Published: on once sign-in has answered.")
      .method("Initialize", &PlayGameServices::Initialize, "Configures and activates the game services and signs in (also run at Start).")
      .method("postscoreCampaignEasy", &PlayGameServices::postscoreCampaignEasy, "Reports ScoreNumber to the campaign easy leaderboard.")
      .method("postscoreCampaignNormal", &PlayGameServices::postscoreCampaignNormal, "Reports ScoreNumber to the campaign normal leaderboard.")
      .method("postscoreCampaignHard", &PlayGameServices::postscoreCampaignHard, "Reports ScoreNumber to the campaign hard leaderboard.")
      .method("postscoreBossesEasy", &PlayGameServices::postscoreBossesEasy, "Reports ScoreNumber to the bosses easy leaderboard.")
      .method("postscoreBossesNormal", &PlayGameServices::postscoreBossesNormal, "Reports ScoreNumber to the bosses normal leaderboard.")
      .method("postscoreBossesHard", &PlayGameServices::postscoreBossesHard, "Reports ScoreNumber to the bosses hard leaderboard.")
      .method("showleaderboard", &PlayGameServices::showleaderboard, "Opens the leaderboard screen.")
      .build();
}

void PlayGameServices::Initialize() {
  GameServicesConfiguration config = GameServicesConfigurationBuilder().RequestServerAuthCode(false).Build();
  GameServicesClient& client = gameServicesInstance();
  client.InitializeInstance(config);
  client.Activate();
  std::vector<std::string> boards;
  for (const auto& [name, id] : LeaderboardIds::all()) boards.push_back(id);
  // These are the identifiers after overrides, the same ones postScore resolves to, so the known
  // boards and the reported boards agree as long as the settings do not change.
  setKnownLeaderboards(std::move(boards));
  // Written before the sign-in is asked for, so that an answer arriving during that call is not
  // overwritten by this text.
  debugtext = "playgames initialized";
  signinuserwithplaygames();
}

// The answer may come after this component is gone: it then changes nothing.
void PlayGameServices::signinuserwithplaygames() {
  // The callback holds a Ref rather than `this`, because the component may be destroyed before the
  // answer comes.
  Ref<PlayGameServices> self(this);
  ShellSummary::current().signInAsked = true;
  gameServicesInstance().Authenticate(SignInInteractivity::CanPromptOnce, [self](SignInStatus status) {
    // The summary is written ahead of the check on the component, so the outcome is kept even when
    // the component is gone.
    ShellSummary::current().signIn = status == SignInStatus::Success ? "signin successfull" : "signin not successfull";
    PlayGameServices* me = self.get();
    if (!me) return;
    me->signed_ = status == SignInStatus::Success;
    me->debugtext = status == SignInStatus::Success ? "signin successfull" : "signin not successfull";
    // Set for success and failure alike: check tells that an answer came, signed_ tells which.
    me->check = true;
  });
}

std::optional<int32_t> PlayGameServices::parseScore(const std::string& text) {
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  bool negative = false;
  // At most one sign is taken, and it must touch the digits: in "- 5" the blank after the sign
  // fails the digit test below.
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Reached by empty text, by blanks alone and by a sign with no digits.
  if (i == end) return std::nullopt;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The limit is one past INT32_MAX so that the digits of -2147483648 get through before the
    // sign is applied. Stopping here also keeps the 64-bit value from overflowing on long input:
    // it is at most 2147483648 before the next digit is added.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Without a minus sign, 2147483648 passes the loop and is refused here.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

void PlayGameServices::postScore(const char* name, const char* constant) {
  std::optional<int32_t> score = parseScore(ScoreNumber);
  // A refused score is not counted as asked, so the summary does not list it as unanswered.
  if (!score) {
    engine().log.warning("Score not reported: [" + ScoreNumber + "] is not a whole number of 32 bits");
    return;
  }
  Ref<PlayGameServices> self(this);
  const std::string board = LeaderboardIds::resolve(name, constant);
  // Counted before the call, so that even an answer given during it finds the request already
  // counted; ShellSummary::lines subtracts one count from the other.
  ++ShellSummary::current().scoreReportsAsked;
  // The score is copied, so a later change to ScoreNumber does not alter what is recorded. name is
  // kept as a bare pointer and must outlive the answer; the callers below pass string literals.
  Social::ReportScore(static_cast<int64_t>(*score), board, [self, score = *score, name](bool ok) {
    const char* text = ok ? "successfully add score to leaderboard" : "not successfull";
    ShellSummary& summary = ShellSummary::current();
    ++summary.scoreReports;
    summary.lastReport = std::to_string(score) + " to " + name + ": " + text;
    if (PlayGameServices* me = self.get()) me->debugtext = text;
  });
}

// Board is used twice: as text, the name an override is looked up by, and as the member of
// LeaderboardIds that holds the default.
#define KESTRANE_POST(Fn, Board) \
  void PlayGameServices::Fn() { postScore(#Board, LeaderboardIds::Board); }
KESTRANE_POST(postscoreCampaignEasy, leaderboard_campaign_mode_score_easy_difficulty)
KESTRANE_POST(postscoreCampaignNormal, leaderboard_campaign_mode_score_normal_difficulty)
KESTRANE_POST(postscoreCampaignHard, leaderboard_campaign_mode_score_hard_difficulty)
KESTRANE_POST(postscoreBossesEasy, leaderboard_bosses_mode_score_easy_difficulty)
KESTRANE_POST(postscoreBossesNormal, leaderboard_bosses_mode_score_normal_difficulty)
KESTRANE_POST(postscoreBossesHard, leaderboard_bosses_mode_score_hard_difficulty)
#undef KESTRANE_POST

void PlayGameServices::showleaderboard() { Social::ShowLeaderboardUI(); }

}  // namespace kestrane
