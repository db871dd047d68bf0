# Box2D, built from Debian's source package (fetched by scripts/setup into the source cache,
# never committed), the same source with the same settings for the native and the browser
# build. Two things of ours go into it: b2_user_settings.h (its rotations on our deterministic
# trigonometry) and b2_timer_unclocked.cpp in place of its timer (no clock read in the step).
# box2d::box2d is that library; kestrane_box2d_clock holds Box2D's own timer, for the benchmark
# that measures what the clock reads cost (objects given to the linker win over the library's).
set(KESTRANE_SOURCES "$ENV{HOME}/.cache/kestrane/src" CACHE PATH "where scripts/setup unpacks the source packages")
set(box2d_src ${KESTRANE_SOURCES}/box2d)
if(NOT EXISTS ${box2d_src}/src/dynamics/b2_world.cpp)
  message(FATAL_ERROR "Box2D's source is not in ${box2d_src}: run scripts/setup (or set KESTRANE_SOURCES)")
endif()
file(GLOB_RECURSE box2d_files CONFIGURE_DEPENDS ${box2d_src}/src/*.cpp)
list(REMOVE_ITEM box2d_files ${box2d_src}/src/common/b2_timer.cpp)
add_library(kestrane_box2d STATIC ${box2d_files} ${CMAKE_CURRENT_LIST_DIR}/b2_timer_unclocked.cpp
            ${CMAKE_CURRENT_LIST_DIR}/b2_alloc.cpp)
target_include_directories(kestrane_box2d SYSTEM PUBLIC ${box2d_src}/include ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(kestrane_box2d PUBLIC ${CMAKE_SOURCE_DIR}/src PRIVATE ${box2d_src}/src)
target_compile_definitions(kestrane_box2d PUBLIC B2_USER_SETTINGS)
# Third-party code: its warnings are not ours to fix.
target_compile_options(kestrane_box2d PRIVATE -w)
add_library(box2d::box2d ALIAS kestrane_box2d)

add_library(kestrane_box2d_clock OBJECT ${box2d_src}/src/common/b2_timer.cpp)
target_include_directories(kestrane_box2d_clock SYSTEM PRIVATE ${box2d_src}/include ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(kestrane_box2d_clock PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(kestrane_box2d_clock PRIVATE B2_USER_SETTINGS)
target_compile_options(kestrane_box2d_clock PRIVATE -w)
