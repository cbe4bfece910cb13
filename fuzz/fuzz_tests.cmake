# Builds the fuzz targets with clang (a separate project, see fuzz/CMakeLists.txt) and runs each
# for a short, bounded time as a test labelled "fuzz", from its seeds and the corpus earlier runs
# grew. Skipped when clang or its libFuzzer runtime is missing, and in sanitizer builds, which
# have their own unit runs.
include(ExternalProject)

set(HALCYRA_FUZZ_SECONDS 20 CACHE STRING "How long the fuzz test runs the protocol fuzz target")
set(HALCYRA_FUZZ_PARSER_SECONDS 8 CACHE STRING "How long the fuzz test runs each other fuzz target")

find_program(HALCYRA_CLANGXX NAMES clang++ clang++-14)
set(fuzz_runtime "")
if(HALCYRA_CLANGXX)
  execute_process(COMMAND "${HALCYRA_CLANGXX}" -print-file-name=libclang_rt.fuzzer-x86_64.a
    OUTPUT_VARIABLE fuzz_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

if(HALCYRA_SANITIZE)
  # The sanitizer build reruns the unit tests only.
elseif(NOT HALCYRA_CLANGXX OR NOT EXISTS "${fuzz_runtime}")
  message(STATUS "Fuzz targets skipped: clang++ with libFuzzer (libclang-rt-14-dev) not found")
else()
  set(fuzz_binary_dir "${CMAKE_BINARY_DIR}/fuzz")
  set(fuzz_corpus "${CMAKE_BINARY_DIR}/fuzz-corpus")
  # A failing input is kept here as <target>-crash-<hash> (or -leak-, -timeout-, -oom-).
  set(fuzz_findings "${CMAKE_BINARY_DIR}/fuzz-findings")
  file(MAKE_DIRECTORY "${fuzz_findings}")
  set(fuzz_binaries "")

  function(halcyra_fuzz_target name)
    cmake_parse_arguments(ARG "" "MAX_LEN" "LIBS" ${ARGN})
    set(seconds ${HALCYRA_FUZZ_PARSER_SECONDS})
    if(name STREQUAL "protocol")
      # The game protocol has the widest surface of them all and keeps its longer run.
      set(seconds ${HALCYRA_FUZZ_SECONDS})
    endif()
    file(MAKE_DIRECTORY "${fuzz_corpus}/${name}" "${fuzz_binary_dir}/seeds/${name}")
    # A fixed seed keeps a failing run repeatable; new inputs go to the first folder only. No
    # single input of these small formats takes more than milliseconds, so one that takes 25 s
    # is a hang.
    add_test(NAME ${name}_fuzz
      COMMAND "${fuzz_binary_dir}/${name}_fuzzer" -seed=1 -max_total_time=${seconds}
        -timeout=25 -rss_limit_mb=2048 -max_len=${ARG_MAX_LEN} -print_final_stats=1
        -artifact_prefix=${fuzz_findings}/${name}-
        "${fuzz_corpus}/${name}" "${fuzz_binary_dir}/seeds/${name}")
    # The targets run side by side with the rest of the suite: a smaller quarantine of freed
    # memory keeps each near 100 MB instead of 450 MB.
    set_tests_properties(${name}_fuzz PROPERTIES LABELS fuzz TIMEOUT 240
      ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=64")
    set(fuzz_binaries ${fuzz_binaries} "${fuzz_binary_dir}/${name}_fuzzer" PARENT_SCOPE)
  endfunction()
  include("${CMAKE_CURRENT_LIST_DIR}/fuzz_targets.cmake")

  ExternalProject_Add(fuzz_targets
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${fuzz_binary_dir}"
    CMAKE_ARGS -G Ninja -DCMAKE_CXX_COMPILER=${HALCYRA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${fuzz_binaries})
endif()
