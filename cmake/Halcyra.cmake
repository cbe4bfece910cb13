# Shared build settings and the helpers every folder uses.

add_library(halcyra_options INTERFACE)
target_compile_options(halcyra_options INTERFACE
  -Wall -Wextra
  # The flight model and the rules must produce the same bits as the server:
  # no fused multiply-add contraction and no fast-math reassociation.
  -ffp-contract=off -fno-fast-math)
# Ninety test programs each carry the game library's debug information: compressed, a
# build takes a third of the disk, which a shared build machine does not always have.
target_compile_options(halcyra_options INTERFACE -gz)
target_link_options(halcyra_options INTERFACE -gz)
target_include_directories(halcyra_options INTERFACE "${PROJECT_SOURCE_DIR}")
if(HALCYRA_SANITIZE)
  target_compile_options(halcyra_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Line tables are all a sanitizer's report needs; full debug information in every test
    # program put the sanitizer build past the free disk of a shared build machine.
    -g1)
  target_link_options(halcyra_options INTERFACE -fsanitize=address,undefined)
endif()

# halcyra_library(<target> [DEPS <libs...>])
# One static library of the .cpp files directly inside the calling folder.
function(halcyra_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A folder's main.cpp is its program's entry, built by the folder's own add_executable.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC halcyra_options ${ARG_DEPS})
endfunction()

# halcyra_library_sources(<target>)
# Adds the .cpp files directly inside the calling folder to a library declared by a parent folder,
# so a lower library can keep its capabilities in sub-folders.
function(halcyra_library_sources target)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# halcyra_game_library()
# Declares the client's one game library; the game folders then add their sources to it.
function(halcyra_game_library)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  add_library(halcyra_game STATIC)
  target_link_libraries(halcyra_game PUBLIC halcyra_options
    halcyra_render_kit halcyra_net halcyra_update halcyra_rules
    halcyra_platform_window halcyra_platform_gpu halcyra_platform_text halcyra_platform_image
    halcyra_platform_audio halcyra_platform_protect halcyra_platform_files halcyra_platform_process
    halcyra_platform_debug PkgConfig::SODIUM)
endfunction()

# halcyra_game_sources()
# Adds the .cpp files directly inside the calling folder to the client's one game library. The
# game subsystems call each other in both directions (the simulation runs the network step, which
# applies zone events; the HUD and the screens call both), so they link as one library and the
# folders stay the organisation.
function(halcyra_game_sources)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  target_sources(halcyra_game PRIVATE ${sources})
endfunction()

# halcyra_test(<target> [DEPS <libs...>] [LABELS <label>] [SERIAL])
# Labels: "unit" (the default), "gpu" for tests that drive the system graphics stack (Mesa, EGL).
# SERIAL: the tests run alone, for tests whose windows on the shared X server must keep the
# keyboard focus that other tests' windows would take.
# One GoogleTest executable of the *_test.cpp files inside the calling folder.
function(halcyra_test target)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE halcyra_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # One label per group: the discovered tests' properties pass through a script that keeps only
  # the first entry of a list.
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    message(FATAL_ERROR "${target}: give one label (unit, gpu, ...)")
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" RUN_SERIAL ${serial})
endfunction()

# halcyra_bench(<target> [DEPS <libs...>])
# One Google Benchmark executable of the .cpp files inside the calling folder.
function(halcyra_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_link_libraries(${target} PRIVATE halcyra_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
