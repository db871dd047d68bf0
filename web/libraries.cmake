# The browser build's libraries: Bullet, libpng, zlib, FreeType and SQLite as scripts/web
# built them from Debian's source packages into KESTRANE_WEB_PREFIX; nlohmann-json and CLI11 are
# headers; Box2D is built from its source package with the game, as natively (deps/box2d). The
# window, the sound and web requests are the browser's own (see the *_web.cpp sources), so SDL2
# and libcurl stand for nothing here.
set(KESTRANE_WEB_PREFIX "" CACHE PATH "where scripts/web installed the libraries")
set(KESTRANE_WEB_CONTENT "/content")
set(KESTRANE_WEB_FONT "/fonts/DejaVuSans.ttf")
set(p ${KESTRANE_WEB_PREFIX})

function(kestrane_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${p}/include" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
kestrane_web_library(nlohmann_json::nlohmann_json)
kestrane_web_library(CLI11::CLI11)
kestrane_web_library(PNG::PNG ${p}/lib/libpng.a ${p}/lib/libz.a)
kestrane_web_library(SQLite::SQLite3 ${p}/lib/libsqlite3.a)
kestrane_web_library(Freetype::Freetype ${p}/lib/libfreetype.a)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${p}/include/freetype2")
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
set(BULLET_INCLUDE_DIRS ${p}/include/bullet)
set(BULLET_LIBRARIES ${p}/lib/libBulletDynamics.a ${p}/lib/libBulletCollision.a ${p}/lib/libLinearMath.a)

# C++ exceptions carry bad content and usage errors to the command's exit status, as natively.
# They are WebAssembly's own exceptions (try/catch in the wasm, which Node and every current
# browser run): with the older JavaScript form every call that may throw, inside a function with
# something to clean up, went out through a JavaScript trampoline (invoke_*) and back in.
option(KESTRANE_WEB_EXCEPTIONS "C++ exceptions in the browser build (off only to measure their cost)" ON)
if(KESTRANE_WEB_EXCEPTIONS)
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()
# The game and Box2D are optimised across their sources at link time: the frame is many small
# calls between them (the per-step hooks, the physics world and its bodies), and a call costs
# more in WebAssembly than natively. The libraries of the prefix link as they are.
add_compile_options(-flto)
add_link_options(-flto)
# libc++ 13 has coroutines only in their experimental form, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# kestrane (the same command as natively, for Node, on the host's files) and kestrane_page
# (the play window on a canvas, the content folder and the UI font packed beside it).
macro(kestrane_web_targets)
  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880)
  target_link_options(kestrane PRIVATE ${common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                      -sFETCH=1 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js")
  set_target_properties(kestrane PROPERTIES OUTPUT_NAME kestrane-node SUFFIX ".js")
  add_executable(kestrane_page ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(kestrane_page PRIVATE kestrane_app)
  set_target_properties(kestrane_page PROPERTIES OUTPUT_NAME kestrane SUFFIX ".js")
  find_file(KESTRANE_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  target_link_options(kestrane_page PRIVATE ${common} -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -sINVOKE_RUN=0
                      -sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
                      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
                      "SHELL:--preload-file ${KESTRANE_FONT_FILE}@${KESTRANE_WEB_FONT}")
  set_property(TARGET kestrane_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/libraries.cmake)
  # The loop's timer for bench/web_ratio.mjs, as natively (build/bench_web_loop).
  add_executable(bench_web_loop ${CMAKE_SOURCE_DIR}/bench/web_loop.cpp)
  target_link_libraries(bench_web_loop PRIVATE kestrane_app)
  target_link_options(bench_web_loop PRIVATE ${common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                      -sFETCH=1 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js")
  set_target_properties(bench_web_loop PROPERTIES SUFFIX ".js")
  set_property(TARGET kestrane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_pre.js)
endmacro()
