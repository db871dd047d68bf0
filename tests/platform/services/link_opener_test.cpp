// Links go to the desktop's opener as one argument, never through a shell, or into the log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/link_opener.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

class LinkTest : public test::EngineTest {};

TEST_F(LinkTest, RecordModeLogsTheLink) {
  engine().settings.services = {{"links", {{"open", "record"}}}};
  installLinkOpener(true);
  // The %20 must reach the log as written, not decoded to a space.
  engine().application.OpenURL("https://kestrane.example/a%20b");
  EXPECT_TRUE(engine().log.contains("Open link: https://kestrane.example/a%20b"));
}

TEST_F(LinkTest, SystemModeHandsTheLinkOverAsOneArgument) {
  test::TempContent dir;
  // An opener that writes how many arguments it got and the first one.
  dir.write("opener", "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/seen\"\n");
  // The script is written as an ordinary file and needs the execute bit to be started.
  std::filesystem::permissions(dir.path("opener"), std::filesystem::perms::owner_all);
  engine().settings.services = {{"links", {{"open", "system"}, {"opener", dir.path("opener")}}}};
  installLinkOpener(false);
  // In a shell, the semicolon would end the command and touch would create "pwned", while $(id)
  // would be replaced by its output. The space would also split an unquoted link in two.
  const std::string link = "https://kestrane.example/?q=a b;touch \"" + dir.path("pwned") + "\"&x=$(id)";
  engine().application.OpenURL(link);
  // The opener runs as a separate process, so its output is polled for, up to five seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!std::filesystem::exists(dir.path("seen")) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell's redirection creates "seen" before printf fills it, so existing doesn't yet mean
  // complete.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it finish writing
  // One argument, equal to the link byte for byte, shows nothing was split or expanded.
  EXPECT_EQ(test::readFile(dir.path("seen")), "1\n" + link);
  EXPECT_FALSE(std::filesystem::exists(dir.path("pwned")));
  EXPECT_FALSE(engine().log.contains("Open link"));
}

TEST_F(LinkTest, ALinkThatLooksLikeAnOptionIsNeverHandedOn) {
  test::TempContent dir;
  // This opener leaves the file "ran" behind if it is started at all.
  dir.write("opener", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  std::filesystem::permissions(dir.path("opener"), std::filesystem::perms::owner_all);
  engine().settings.services = {{"links", {{"open", "system"}, {"opener", dir.path("opener")}}}};
  installLinkOpener(false);
  // An opener given this would take it for one of its own options.
  engine().application.OpenURL("--help");
  // Absence can't be polled for, so a wrongly started opener gets a fixed time to leave its mark.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.path("ran")));
  EXPECT_TRUE(engine().log.contains("Not opening a link that begins with '-': --help"));
}

}  // namespace
}  // namespace kestrane
