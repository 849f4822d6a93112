// The app tests open SDL windows in-process: Mesa's GL driver (llvmpipe) keeps allocations for the life of
// the process and is unloaded before the leak checker runs, so its blocks cannot even be attributed. Leak
// checking of the headless game runs in game_tests; here AddressSanitizer still checks every access.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
