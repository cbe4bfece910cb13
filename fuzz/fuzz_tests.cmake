# Builds the protocol fuzz target with clang (a separate project, see fuzz/CMakeLists.txt) and
# runs it for a short, bounded time as a test labelled "fuzz". Skipped when clang or its
# libFuzzer runtime is missing, and in sanitizer builds, which have their own unit runs.
include(ExternalProject)

set(HALCYRA_FUZZ_SECONDS 20 CACHE STRING "How long the fuzz test runs the protocol fuzz target")

find_program(HALCYRA_CLANGXX NAMES clang++ clang++-14)
set(fuzz_runtime "")
if(HALCYRA_CLANGXX)
  execute_process(COMMAND "${HALCYRA_CLANGXX}" -print-file-name=libclang_rt.fuzzer-x86_64.a
    OUTPUT_VARIABLE fuzz_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

if(HALCYRA_SANITIZE)
  # The sanitizer build reruns the unit tests only.
elseif(NOT HALCYRA_CLANGXX OR NOT EXISTS "${fuzz_runtime}")
  message(STATUS "Protocol fuzz target skipped: clang++ with libFuzzer (libclang-rt-14-dev) not found")
else()
  set(fuzz_binary_dir "${CMAKE_BINARY_DIR}/fuzz")
  ExternalProject_Add(protocol_fuzz
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${fuzz_binary_dir}"
    CMAKE_ARGS -G Ninja -DCMAKE_CXX_COMPILER=${HALCYRA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${fuzz_binary_dir}/protocol_fuzzer")
  set(fuzz_corpus "${CMAKE_BINARY_DIR}/fuzz-corpus")
  file(MAKE_DIRECTORY "${fuzz_corpus}")
  # A fixed seed keeps a failing run repeatable; the corpus grows from run to run.
  add_test(NAME protocol_fuzz
    COMMAND "${fuzz_binary_dir}/protocol_fuzzer" -seed=1 -max_total_time=${HALCYRA_FUZZ_SECONDS}
      -rss_limit_mb=2048 -max_len=40000 -print_final_stats=1 "${fuzz_corpus}")
  set_tests_properties(protocol_fuzz PROPERTIES LABELS fuzz TIMEOUT 240)
endif()
