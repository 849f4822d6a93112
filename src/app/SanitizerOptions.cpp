// Only in the window program's AddressSanitizer builds: Mesa's GL driver keeps allocations for the life of
// the process and is unloaded before the leak checker runs, so every windowed run would end in a leak report
// and a failed exit. brisko-headless (no GL) keeps the leak check; every access is still checked here.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif
