/*
 * Keeps one notice for the whole process; a new one replaces the text and restarts its time.
 */
#include "game/shell/shell_notice.h"

#include "game/shell/game_multi_lang.h"
#include "platform/engine/engine.h"
#include "platform/services/service_loop.h"

namespace kestrane {

ShellNotice& ShellNotice::current() {
  static ShellNotice* n = [] {
    static ShellNotice notice;
    // Clearing assigns a fresh value in place, so references from current() stay valid.
    serviceLoop().onClear([] { notice = ShellNotice(); });
    return &notice;
  }();
  return *n;
}

void ShellNotice::show(const std::string& key, const std::string& english) {
  ShellNotice& n = current();
  n.text = GameMultiLang::textOr(key, english);
  n.shownAt = engine().time.time;
  ++n.count;
  engine().log.info("Notice: " + n.text);
}

}  // namespace kestrane
