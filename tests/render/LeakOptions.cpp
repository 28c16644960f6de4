// The software GL driver keeps a few allocations past exit that LeakSanitizer cannot
// attribute (more of them the more programs it has compiled). tests/CMakeLists.txt means to
// turn leak checks off for this program through ASAN_OPTIONS, but gtest_discover_tests hands a
// test only the first of its ENVIRONMENT entries, so the option is set here as well.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
