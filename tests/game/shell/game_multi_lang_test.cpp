// The language table: how a file's lines become entries, loads that replace the table, and
// lookups that miss; and the action that copies one text into a variable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "game/shell/game_multi_lang.h"
#include "game/shell/txt_take_string.h"
#include "game/machine_fixture.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// Writes small language files into a temporary content folder, loads them through one
// GameMultiLang component and checks the resulting table, the number of errors and the log text.
// The table is static, so it outlives a test and is dropped both before and after each one. The
// engine's content folder has to be set before LoadLanguage() runs, which SetUp() does; a test
// then writes a file, loads it, and reads the table or looks a key up. The last test reaches the
// same lookup through a state machine, where an action writes the text into a variable.
class LanguageTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    test::MachineFixture::SetUp();
    GameMultiLang::DropTable();
    engine().settings.contentDir = content.dir();
    lang = test::object("Texts")->AddComponent<GameMultiLang>();
  }
  void TearDown() override {
    GameMultiLang::DropTable();
    test::EngineTest::TearDown();
  }
  void file(const std::string& code, const std::string& text) { content.write("resources/Languages/" + code + ".txt", text); }
  // Dereferences the pointer without a check, so tests call it only after LoadLanguage().
  const GameMultiLang::Table& table() { return *GameMultiLang::Fields(); }
  // Counts the errors still in the log; a test that wants the errors of one load alone clears the
  // log before it.
  size_t errors() const {
    size_t n = 0;
    for (const LogEntry& e : engine().log.entries()) n += e.level == LogLevel::Error;
    return n;
  }
  test::TempContent content;
  GameMultiLang* lang;
};

TEST_F(LanguageTest, LinesBecomeEntriesByTheFilesRules) {
  struct Case {
    const char* line;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"title*Hello\\nWorld", "title", "Hello\nWorld"},  // backslash-n in the text is a line feed
      {"a\\nb*x", "a\\nb", "x"},                         // ... but not in the key
      {"k*one*two", "k", "one*two"},                     // splits at the first '*'
      {"*empty key", "", "empty key"},
      {"empty text*", "empty text", ""},
      {"spaced * text ", "spaced ", " text "},  // blanks belong to key and text
      {"hash*a # b", "hash", "a # b"},          // a '#' later in the line is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Dropping the table keeps a failed load from passing on the entry of the case before. The
    // file is rewritten under the same name each time.
    GameMultiLang::DropTable();
    file("en", std::string(c.line) + "\n");
    lang->LoadLanguage();
    // Has to be an ASSERT: begin() is dereferenced next, which an empty table does not allow.
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table().begin()->first, c.key);
    EXPECT_EQ(table().begin()->second, c.text);
  }
}

TEST_F(LanguageTest, CommentsBlankAndStarlessLinesAreSkippedAndLineEndsAreCrLfOrLf) {
  // Of the lines here only two make entries. The "\r" before a "\n" belongs to the line end and is
  // dropped, while the lone "\r" after "second*2" ends nothing and stays in the text.
  file("en", "# note*not an entry\r\n\r\nno star here\nfirst*1\r\nsecond*2\rstill second\n");
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"first", "1"}, {"second", "2\rstill second"}}));

  file("en", "a*1\rb*2\rc*3");  // carriage returns alone: one line
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"a", "1\rb*2\rc*3"}}));
}

TEST_F(LanguageTest, EachLoadReplacesTheTable) {
  file("en", "play*Play\nquit*Quit\n");
  file("ru", "play*Играть\n");
  lang->LoadLanguage();
  // The second load of the same file meets keys that are already in the table. Were it to add to
  // the old table, "play" would count as a duplicate.
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"play", "Play"}, {"quit", "Quit"}}));
  lang->defaultLang = "ru";
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"play", "Играть"}}));
  // "quit" stands only in the English file, so a miss shows that the old entries went with the
  // switch.
  EXPECT_FALSE(GameMultiLang::GetTraduction("quit").has_value());
}

TEST_F(LanguageTest, ADuplicateKeyStopsTheLoadThere) {
  // The third line repeats "a": the first value stays, "b" before it is kept, and "c" after it
  // never gets in.
  file("en", "a*1\nb*2\na*3\nc*4\n");
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(errors(), 1u);
  EXPECT_TRUE(engine().log.contains("line 3")) << engine().log.entries().back().text;
}

TEST_F(LanguageTest, AFileThatIsNotUtf8OrMissingLeavesTheTableEmptyWithOneError) {
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one. The good first line is
  // lost as well, unlike with a duplicate key, where the earlier entries stay.
  file("en", "a*1\nb*\xC3\x28\n");
  lang->LoadLanguage();
  EXPECT_TRUE(table().empty());
  EXPECT_EQ(errors(), 1u);
  EXPECT_TRUE(engine().log.contains("Languages/en, line 2")) << engine().log.entries().back().text;

  // Cleared so that the next count of one belongs to the missing file alone.
  engine().log.clear();
  lang->defaultLang = "xx";
  lang->LoadLanguage();
  EXPECT_TRUE(table().empty());
  EXPECT_EQ(errors(), 1u);
}

TEST_F(LanguageTest, AByteOrderMarkIsNoPartOfTheFirstKey) {
  // The first three bytes are the UTF-8 byte order mark. Left in, they would become part of the
  // first key and "play" would not be found.
  file("en", "\xEF\xBB\xBFplay*Play\r\nquit*Quit\r\n");
  lang->LoadLanguage();
  EXPECT_EQ(table(), (GameMultiLang::Table{{"play", "Play"}, {"quit", "Quit"}}));
  EXPECT_EQ(errors(), 0u);
}

// Anything but a regular file where the language file should be is the missing file: a pipe
// is never waited on.
TEST_F(LanguageTest, AFolderOrPipeWhereTheFileShouldBeIsTheMissingFile) {
  std::filesystem::create_directories(content.path("resources/Languages/en.txt"));
  // Opening a pipe for reading normally blocks until someone writes, so a plain open would hang
  // the test here. Mode 0600 lets the owner read it, so permissions are not what makes the load
  // fail.
  ASSERT_EQ(mkfifo(content.path("resources/Languages/ru.txt").c_str(), 0600), 0);
  for (const char* code : {"en", "ru"}) {
    SCOPED_TRACE(code);
    engine().log.clear();
    lang->defaultLang = code;
    lang->LoadLanguage();
    EXPECT_TRUE(table().empty());
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(engine().log.contains(std::string("There is no language file Languages/") + code));
  }
}

TEST_F(LanguageTest, AMissingKeyGivesErrorAndOneErrorLine) {
  file("en", "play*Play\n");
  lang->LoadLanguage();
  lang->TakeString("play");
  EXPECT_EQ(lang->stringKeyResult, "Play");
  // The blank at the end makes this another key, as lookups do not trim. The brackets in the
  // message make such a blank visible.
  lang->TakeString("play ");
  EXPECT_EQ(lang->stringKeyResult, "error");
  EXPECT_EQ(errors(), 1u);
  EXPECT_TRUE(engine().log.contains("There is no key with name: [play ] in your text files"));
  EXPECT_FALSE(GameMultiLang::GetTraduction("nope").has_value());
  // The static lookup logs its miss too, which brings the count to two.
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(lang->stringKeyResult, "error");  // the static lookup leaves the field alone
}

TEST_F(LanguageTest, TxtTakeStringCopiesTheTextOrError) {
  file("en", "play*Play\n");
  lang->LoadLanguage();
  engine().log.clear();
  GameObject* ui = test::object("Ui");
  Fsm* fsm = machine(ui, "Texts");
  auto* textVar = var<std::string>(fsm, "text", "before");
  // The action gets its target through this variable, not as a fixed object.
  auto* targetVar = var<Ref<GameObject>>(fsm, "texts", Ref<GameObject>(&lang->gameObject()));
  FsmState* s = fsm->addState("Look");
  auto* take = test::addAction<TxtTakeString>(fsm, s);
  take->scriptOwner = FsmOwnerDefault{FsmOwnerDefault::Mode::Variable, FsmGameObject::of(targetVar)};
  take->key = std::string("play");
  take->Text = FsmString::of(textVar);
  FsmState* s2 = fsm->addState("Missing");
  auto* miss = test::addAction<TxtTakeString>(fsm, s2);
  miss->scriptOwner = take->scriptOwner;
  miss->key = std::string("gone");
  // Both states write to the same variable, so it goes from "before" to "Play" to "error"; a miss
  // overwrites the old text.
  miss->Text = FsmString::of(textVar);
  fsm->setStartState(s);
  fsm->addTransition(s, "MISS", s2);
  frames(1);
  EXPECT_EQ(textVar->value, "Play");
  // The action keeps the component it found on the target.
  EXPECT_EQ(take->gameMultiLang.get(), lang);
  fsm->SendEvent("MISS");
  // Checked without running another frame: SendEvent() enters the state and runs its action before
  // it returns.
  EXPECT_EQ(textVar->value, "error");
  EXPECT_EQ(errors(), 1u);
}

}  // namespace
}  // namespace kestrane
