# The browser build (the web preset): the same engine, game and emulated SDKs compiled to
# WebAssembly with Debian's Emscripten, drawn by the desktop's rasteriser into the page's canvas
# (src/web). The libraries come from scripts/web/deps.sh, which builds them from Debian's source
# packages into build/web-deps/prefix. Included from the top of the root CMakeLists.txt; it does
# nothing unless the compiler is Emscripten. The web targets are defined once the root file has
# made the others.
if(NOT EMSCRIPTEN)
  return()
endif()

set(TD_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web/deps.sh installed the libraries built for WebAssembly")
if(NOT EXISTS "${TD_WEB_PREFIX}/.built-concurrentqueue")
  message(FATAL_ERROR "The libraries for WebAssembly are not built in ${TD_WEB_PREFIX}: run scripts/web/deps.sh "
                      "(./test web and ./play web run it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TD_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TD_WEB_PREFIX}")

# A threaded page (shared memory; the server sends the cross-origin isolation headers), with C++
# exceptions, the SSE2 intrinsics of the rasteriser's blend as WebAssembly SIMD, and tail calls
# (a routine that awaits another hands over to it with one). The coroutine names that compat/
# maps are the ones clang 14 calls deprecated.
set(TD_WEB_COMPILE_FLAGS "-pthread -fexceptions -msimd128 -msse2 -mtail-call -Wno-deprecated-experimental-coroutine")
string(APPEND CMAKE_C_FLAGS " ${TD_WEB_COMPILE_FLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${TD_WEB_COMPILE_FLAGS}")
# Emscripten's libc++ names its coroutines as the Technical Specification did; compat/ maps them.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/web/compat")
set(THREADS_PREFER_PTHREAD_FLAG ON)
enable_testing()  # the browser tests (below); the native test programs are not built here

function(td_web_targets)
  # Ours, not the stand-ins for Emscripten's own downloaded ports that its sysroot carries.
  foreach(pkg SDL2 SDL2_ttf SDL2_mixer freetype)
    set(${pkg}_DIR "${TD_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
    find_package(${pkg} REQUIRED CONFIG)
  endforeach()

  # The desktop's drawing, text and sound, without its window, its screenshot files (SDL2_image)
  # and its controller rumble: the page has its own of those (src/web).
  file(GLOB_RECURSE desktop_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/desktop/*.cpp)
  list(FILTER desktop_srcs EXCLUDE REGEX
       "/(DesktopApp|UrlOpener|OffscreenRenderer|ControllerHaptics|DesktopAudio)\\.cpp$")
  file(GLOB_RECURSE web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
  add_library(web STATIC ${web_srcs} ${desktop_srcs})
  target_include_directories(web PUBLIC ${CMAKE_SOURCE_DIR}/src)
  td_precompile(web)
  target_link_libraries(web PUBLIC engine SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static
                        SDL2_mixer::SDL2_mixer-static freetype)

  # The page's font: Noto Sans CJK SC cut down to the characters the game can show.
  set(page ${CMAKE_BINARY_DIR}/page)
  set(font ${CMAKE_BINARY_DIR}/fonts/NotoSansCJKsc-Game.otf)
  file(GLOB_RECURSE text_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${font}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web/font-subset.py --out ${font}
            --text ${CMAKE_SOURCE_DIR}/assets/text/Localization.csv --sources ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/font-subset.py ${CMAKE_SOURCE_DIR}/assets/text/Localization.csv ${text_srcs}
    COMMENT "Cutting the page's font down to the game's characters")

  # The page: our shell around the program, the program's files beside it.
  file(GLOB page_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/page/*)
  set(page_outputs)
  foreach(f ${page_srcs})
    get_filename_component(name ${f} NAME)
    add_custom_command(OUTPUT ${page}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${page}/${name} DEPENDS ${f})
    list(APPEND page_outputs ${page}/${name})
  endforeach()
  add_custom_target(web-page ALL DEPENDS ${font} ${page_outputs})

  set_target_properties(turret-defence PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_libraries(turret-defence PRIVATE web)
  target_compile_definitions(turret-defence PRIVATE TD_HAS_WEB=1)
  add_dependencies(turret-defence web-page)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET turret-defence APPEND PROPERTY LINK_DEPENDS ${font} ${asset_files}
               ${CMAKE_SOURCE_DIR}/src/web/library.js)
  target_link_options(turret-defence PRIVATE
    -pthread -fexceptions -mtail-call
    # Threads the game starts at once (the SDKs' workers, the store's retries, the first frame's
    # helpers, the sprite worker) are ready before main(): a thread made later would wait for
    # the browser's loop, which a join on the frame thread never gives back.
    "SHELL:-s PTHREAD_POOL_SIZE=10"
    "SHELL:-s INITIAL_MEMORY=268435456" "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s MAXIMUM_MEMORY=536870912"
    "SHELL:-s ENVIRONMENT=web,worker"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_td_web_visibility','_td_web_back','_td_web_gesture','_td_web_persist_if_changed','_td_web_tap_point','_td_web_widget','_td_web_dump','_td_web_prefs']"
    -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/web/library.js"
    # The assets (the balance lab's plans stay out) and the font, in the page's file system.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/lab"
    "SHELL:--preload-file ${font}@/fonts/NotoSansCJKsc-Game.otf")

  # ctest --preset web: the standard library's stand-ins under node, the page in headless Chromium.
  add_executable(web-compat-test ${CMAKE_SOURCE_DIR}/tests/web/compat/charconv_test.cpp)
  target_link_options(web-compat-test PRIVATE -pthread "SHELL:-s ENVIRONMENT=node,worker")
  # (Emscripten 3.1.6 would fetch its wasm with node's fetch, which takes no file paths.)
  add_test(NAME web.compat COMMAND node --no-experimental-fetch ${CMAKE_BINARY_DIR}/web-compat-test.js)
  add_test(NAME web.browser COMMAND node --test --test-reporter=spec ${CMAKE_SOURCE_DIR}/tests/web/)
  set_tests_properties(web.browser PROPERTIES
    ENVIRONMENT "TD_WEB_PAGE=${page};TD_WEB_NODE_MODULES=${TD_WEB_PREFIX}/../node/node_modules"
    TIMEOUT 600)
endfunction()
cmake_language(DEFER CALL td_web_targets)
