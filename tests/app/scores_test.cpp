// kestrane scores: the store read back as outside input, and read without writing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Ranks go by score and not by insertion, so 9 is listed before 5. Times beyond the calendar are
// brought to the ends of the range, -1e308 to the start of 1970 and 1e300 to the last second of
// 9999, and the status stays 0.
TEST(Scores, AForeignStoreIsListedWithItsBadRowsLeftOut) {
  TempContent c;
  const std::string db = c.path("store.db");
  c.scene("Menu", R"({"objects": []})",
          R"({"firstScene": "Menu", "services": {"gameServices": {"database": ")" + db + R"("}}})");
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  // No column but id declares a type, so SQLite keeps the NULLs and the huge reals as given.
  ASSERT_EQ(sqlite3_exec(handle,
                         "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard, score, player, reported_at);"
                         "INSERT INTO scores (leaderboard, score, player, reported_at) VALUES "
                         "('b', 5, 'Old', -1e308), ('b', 9, 'Late', 1e300), (NULL, 1, NULL, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  CommandResult r = kestraneCommand({"scores", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "store: " + db + "\nb:\n  1. 9  Late  9999-12-31 23:59:59 UTC\n  2. 5  Old  1970-01-01 00:00:00 UTC\n");
  // The row with the NULL board is told on err, so out holds the listing alone.
  EXPECT_EQ(r.err, "warning: 1 rows of " + db + " left out (not a score: a value of another kind)\n");
}

}  // namespace
}  // namespace kestrane::test
