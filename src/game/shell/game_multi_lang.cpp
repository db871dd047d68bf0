/*
 * Keeps one table of texts by key, shared by all instances through the static fields_.
 * LoadLanguage refills it from a text resource whose lines read key*text, and the lookups read
 * from it. A miss gives "error" in TakeString, an empty string in traductionOf and the caller's
 * fallback in textOr. Before the first load every lookup is a miss.
 */
#include "game/shell/game_multi_lang.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/text_resources.h"

namespace kestrane {

// Null until the first LoadLanguage, which is why the lookups test it before searching.
std::unique_ptr<GameMultiLang::Table> GameMultiLang::fields_;

KESTRANE_DESCRIBE(GameMultiLang, Component) {
  return b.doc("The language table shared by the whole game: loads Languages/<defaultLang> and looks texts up by key.").base(Component::Type())
      .field("defaultLang", &GameMultiLang::defaultLang)
      .field("stringKeyResult", &GameMultiLang::stringKeyResult)
      .method("LoadLanguage", &GameMultiLang::LoadLanguage)
      .method("TakeString", &GameMultiLang::TakeString)
      .method("GetTraduction", &GameMultiLang::traductionOf)
      .build();
}

namespace {

// Splits at line feeds and drops a CR just before one, so "a\r\nb" gives "a" and "b". The rest
// after the last line feed is always added: a text ending in a line feed yields a final empty
// line, and an empty text yields one empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    // The test i > start keeps an empty first line from reading before the start of the text.
    size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
    lines.push_back(text.substr(start, end - start));
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes still to come, and cp starts with the payload bits of
    // the lead byte. For E2 82 AC, n is 2 and cp goes from 0x2 to 0x82 to 0x20AC.
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      // Reached by a continuation byte with no lead byte before it, and by F8 and above.
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      // The text ends in the middle of a character.
      if (i + k >= s.size()) return false;
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs n continuation bytes. C0 80 decodes to 0, which is below
    // 0x80, so it is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Turns a backslash followed by n, as typed in the file, into one real line feed, which lets a
// one-line entry hold several lines. A backslash before any other character, or at the very end,
// is kept.
std::string withLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void logMissingKey(const std::string& key) {
  engine().log.error("There is no key with name: [" + key + "] in your text files");
}

}  // namespace

void GameMultiLang::LoadLanguage() {
  if (!fields_) fields_ = std::make_unique<Table>();
  // Cleared before the file is read, so a failed load leaves an empty table and not the previous
  // language.
  fields_->clear();
  const std::string path = "Languages/" + defaultLang;
  std::string text;
  if (!loadTextResource(path, text)) {
    engine().log.error("There is no language file " + path);
    return;
  }
  const std::vector<std::string> lines = splitLines(text);
  // All lines are checked before the first entry is added, so one badly encoded line means that
  // nothing is loaded.
  for (size_t n = 0; n < lines.size(); ++n)
    if (!validUtf8(lines[n])) {
      engine().log.error("Language file " + path + ", line " + std::to_string(n + 1) + ": not valid UTF-8");
      return;
    }
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const size_t star = line.find('*');
    // Lines without a star are skipped, and so are comments starting with '#'. The star test has
    // to come first: it also catches empty lines, on which front() would be undefined.
    if (star == std::string::npos || line.front() == '#') continue;
    const std::string key = line.substr(0, star);
    // Splits at the first star, so "PLAY*Go * now" gives the key PLAY and the text "Go * now". On
    // a repeated key emplace keeps the earlier text, and loading stops there with the entries read
    // so far still in the table.
    if (!fields_->emplace(key, withLineFeeds(line.substr(star + 1))).second) {
      engine().log.error("Language file " + path + ", line " + std::to_string(n + 1) + ": the key [" + key +
                         "] is there twice");
      return;
    }
  }
}

// A missing key is also logged, by GetTraduction.
void GameMultiLang::TakeString(const std::string& key) {
  if (std::optional<std::string> text = GetTraduction(key)) stringKeyResult = *text;
  else stringKeyResult = "error";
}

// Here a missing key and a key with an empty text look the same; GetTraduction tells them apart.
std::string GameMultiLang::traductionOf(const std::string& key) const { return GetTraduction(key).value_or(""); }

// Unlike GetTraduction, logs nothing on a miss, so it suits callers that bring their own default
// text.
std::string GameMultiLang::textOr(const std::string& key, const std::string& fallback) {
  if (fields_) {
    auto it = fields_->find(key);
    if (it != fields_->end()) return it->second;
  }
  return fallback;
}

std::optional<std::string> GameMultiLang::GetTraduction(const std::string& key) {
  if (fields_) {
    auto it = fields_->find(key);
    if (it != fields_->end()) return it->second;
  }
  logMissingKey(key);
  return std::nullopt;
}

}  // namespace kestrane
