# The fuzz targets: fuzz/<name>_fuzzer.cpp each, the longest input it is given and the libraries
# it links. The fuzz project builds them (fuzz/CMakeLists.txt); the main build runs each for a
# bounded time as a test (fuzz/fuzz_tests.cmake). Each defines halcyra_fuzz_target its own way.
halcyra_fuzz_target(protocol MAX_LEN 40000 LIBS halcyra_net)
halcyra_fuzz_target(transport MAX_LEN 1024 LIBS halcyra_platform_transport)
halcyra_fuzz_target(manifest MAX_LEN 9000 LIBS halcyra_update)
halcyra_fuzz_target(managed_file_list MAX_LEN 8192 LIBS halcyra_update)
halcyra_fuzz_target(file_inventory MAX_LEN 8192 LIBS halcyra_updater)
halcyra_fuzz_target(archive_listing MAX_LEN 8192 LIBS halcyra_updater)
halcyra_fuzz_target(settings MAX_LEN 2048 LIBS halcyra_game)
halcyra_fuzz_target(module_hotkeys MAX_LEN 512 LIBS halcyra_game)
halcyra_fuzz_target(passkey_file MAX_LEN 512 LIBS halcyra_game)
halcyra_fuzz_target(wav MAX_LEN 4096 LIBS halcyra_game)
halcyra_fuzz_target(png MAX_LEN 16384 LIBS halcyra_game)
