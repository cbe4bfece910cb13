// Mesa's software rasteriser keeps allocations for the life of the process that the leak checker
// sees only through the sanitizer's own frames, so no suppression can name them. This program
// holds only tests that drive it: they are checked for memory errors, not for leaks.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
