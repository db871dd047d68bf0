#pragma once
// A tiny scene builder for tests: a fresh engine per test and one-line objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

namespace kestrane::test {

// Every test starts from an empty engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs n headless frames.
  void frames(int n);
};

GameObject* object(const std::string& name, GameObject* parent = nullptr, Vector3 position = {});

// Path of a file under tests/scenes.
std::string scenePath(const std::string& relative);

}  // namespace kestrane::test
