#pragma once
// The language table: one map from key to text shared by the whole game, filled from the
// language file "Languages/<defaultLang>" and asked by key.
//
// A language file is split into lines at every CR LF pair and every single LF (a lone CR stays
// in its line). A line is an entry when it holds a '*' and does not begin with '#'; its key is
// everything before the first '*', its text everything after, neither trimmed, and in the text
// each backslash-n becomes a line feed. A key met twice stops the load there. A file that is not
// valid UTF-8 loads nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace kestrane {

class GameMultiLang : public Component {
  KESTRANE_TYPE(GameMultiLang)
 public:
  std::string defaultLang = "en";
  std::string stringKeyResult;  // empty until the first TakeString

  // Empties the table, then fills it from the file of `defaultLang`.
  void LoadLanguage();
  // The text of `key` into `stringKeyResult`, or "error" (with an error line) when none.
  void TakeString(const std::string& key);
  // The text of `key`, or nothing (with the same error line).
  static std::optional<std::string> GetTraduction(const std::string& key);
  // GetTraduction as content calls it: a text missing from the table reads as empty text.
  std::string traductionOf(const std::string& key) const;
  // The text of `key` in the loaded language, or `fallback` (English) when the table has none:
  // what the shell itself shows, which must read well before any language is loaded.
  static std::string textOr(const std::string& key, const std::string& fallback);

  // The shared table; null until the first load.
  using Table = std::map<std::string, std::string>;
  static const Table* Fields() { return fields_.get(); }
  // Tests start from a process that never loaded a language.
  static void DropTable() { fields_.reset(); }

 private:
  static std::unique_ptr<Table> fields_;
};

}  // namespace kestrane
