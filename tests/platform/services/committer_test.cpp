// The committer: commits run off the frame thread in order, and each acknowledgement lands on
// the main thread after its commit, in the next frame when paced by game time, whenever it
// comes when not; without threads the same, the commit running at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/services/committer.h"
#include "platform/services/service_loop.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

class CommitterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    serviceLoop();
  }
  void TearDown() override {
    serviceLoop().setPacedByGameTime(true);
    test::EngineTest::TearDown();
  }
};

TEST_F(CommitterTest, EachAcknowledgementLandsInTheNextFrameAfterItsCommit) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    Committer committer(threaded);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> events;  // main thread only
    std::atomic<int> committed{0};
    std::vector<std::thread::id> committers(3);
    committer.afterDurable([&] { events.push_back("durable"); });
    for (int i = 0; i < 3; ++i)
      committer.submit(
          [&, i](std::string& error) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            committers[i] = std::this_thread::get_id();
            ++committed;
            if (i == 1) error = "the disk is full";
            return i != 1;
          },
          [&, i](bool ok, const std::string& error) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            EXPECT_GE(committed.load(), i + 1);  // acknowledged only after its commit
            events.push_back("ack " + std::to_string(i) + (ok ? " ok" : " " + error));
          });
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"durable", "ack 0 ok", "ack 1 the disk is full", "durable", "ack 2 ok"}));
    for (const std::thread::id& id : committers) EXPECT_EQ(id == main, !threaded);
  }
}

// Unpaced (the play window), a frame never waits for a slow commit: its acknowledgement lands
// in the first frame after it is done.
TEST_F(CommitterTest, UnpacedFramesDoNotWaitForTheDisk) {
  serviceLoop().setPacedByGameTime(false);
  Committer committer(true);
  std::atomic<bool> release{false};
  bool acknowledged = false;
  committer.submit(
      [&](std::string&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
      },
      [&](bool ok, const std::string&) { acknowledged = ok; });
  frames(5);
  EXPECT_FALSE(acknowledged);
  release = true;
  committer.drain();
  frames(1);
  EXPECT_TRUE(acknowledged);
}

// What follows a durable commit can take time of its own (the browser writing its storage
// through): the acknowledgement waits for it while the frames go on, and lands in the first
// frame after it is done, saying whether the data was kept.
TEST_F(CommitterTest, AnAcknowledgementWaitsForTheDataToBeKept) {
  serviceLoop().setPacedByGameTime(false);
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "kept" : "not kept");
    Committer committer(false);
    std::vector<Committer::Acknowledge> writes;
    committer.afterDurable([&](Committer::Acknowledge done) { writes.push_back(std::move(done)); });
    std::vector<std::string> acks;
    committer.submit([](std::string&) { return true; },
                     [&](bool ok, const std::string& error) { acks.push_back(ok ? "kept" : error); });
    frames(3);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(acks.empty()) << "acknowledged before the data was kept";
    writes[0](kept, kept ? "" : "the storage is full");  // between frames, as the page answers
    EXPECT_TRUE(acks.empty()) << "acknowledged outside a frame";
    frames(1);
    EXPECT_EQ(acks, std::vector<std::string>{kept ? "kept" : "the storage is full"});
  }
}

}  // namespace
}  // namespace kestrane
