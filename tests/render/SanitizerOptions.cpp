// Mesa's GL driver (llvmpipe) keeps allocations for the life of the process and is unloaded before the leak
// checker runs, so its blocks cannot even be attributed. Leak checking of our own code runs in engine_tests
// (fonts, images, meshes, render lists without a driver); here AddressSanitizer still checks every access.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
