// Sanitizer defaults baked into sanitizer builds, so the tests, the executable and every process
// the tests start read the same leak suppressions without extra environment.
#ifdef LINYE_LSAN_SUPPRESSIONS
extern "C" {
const char* __lsan_default_options() {
    return "suppressions=" LINYE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
// Also catch reads of a returned function's locals and globals read before their initialiser ran
// in another file; both are cheap next to the suite's own time.
//
// intercept_tls_get_addr=0: this runtime guesses the bounds of a library's dynamic TLS block from a
// header that glibc stopped writing long ago, whenever the block starts 16 bytes past a page. The GL
// driver's compiler library (loaded with the window) keeps such a block, and glibc now takes it from
// malloc, so by chance (about one windowed process in a few hundred) the guess reads the allocator's
// chunk header as a range and the leak check's stop-the-world tracer faults scanning it at exit
// ("Tracer caught signal 11"). Without the guess the block is scanned as the ordinary heap block it
// is (the whole suite reports nothing new), and a block the check could not reach would be reported,
// not passed over: leaving the guess out cannot hide a leak.
const char* __asan_default_options() {
    return "detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:"
           "intercept_tls_get_addr=0";
}
// Any report ends the process with an error, so it fails the test it happened in (the build also
// compiles with -fno-sanitize-recover=undefined).
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// System libraries loaded at run time (the GL driver) allocate and are unloaded before the leak
// check, which then can neither name them nor see their pointers. Keeping every library loaded
// lets the check attribute those blocks to the named libraries in the suppressions file.
int dlclose(void*) {
    return 0;
}
}
#endif
