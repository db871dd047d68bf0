/*
 * Loads a shared library, binds functions from it by name and checks both outcomes. bind() fills
 * the caller's own pointer variable on success and nulls it on failure; loaded() and error() then
 * tell which it was.
 */
#include "platform/engine/system_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrane {
namespace {

TEST(SystemLibrary, AFoundFunctionIsCalledThroughItsOwnType) {
  SystemLibrary c("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  c.bind(length, "strlen");
  ASSERT_TRUE(c.loaded()) << c.error();
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("kestrane"), 8u);
}

// What is missing is said once, in the system loader's words, and later binds change nothing.
TEST(SystemLibrary, AMissingLibraryOrFunctionIsSaidByName) {
  struct Case {
    const char* library;
    const char* function;
    const char* named;  // what the error must name
  };
  for (const Case& c : {Case{"libkestrane-no-such-library.so.1", "strlen", "libkestrane-no-such-library.so.1"},
                        Case{"libc.so.6", "kestrane_no_such_function", "kestrane_no_such_function"}}) {
    SCOPED_TRACE(c.library);
    SystemLibrary lib(c.library);
    // Starts out non-null, so the null check below proves that a failed bind clears the pointer.
    decltype(&std::strlen) f = &std::strlen;
    lib.bind(f, c.function);
    EXPECT_FALSE(lib.loaded());
    EXPECT_EQ(f, nullptr);
    EXPECT_NE(lib.error().find(c.named), std::string::npos) << lib.error();
    const std::string first = lib.error();
    decltype(&std::strlen) later = nullptr;
    // In the libc case strlen does exist, yet the first error must stand.
    lib.bind(later, "strlen");
    EXPECT_EQ(lib.error(), first);
  }
}

}  // namespace
}  // namespace kestrane
