// Linked into every program of the sanitized tree: the sanitizers read their
// defaults from these functions, so a test, the drav-cli and operator runs it
// starts and the database builder all stop at the first finding and use the
// same leak suppressions, however they are started. Options given in the
// environment still take precedence.
extern "C" {

// intercept_tls_get_addr=0: the runtime's record of the thread-local blocks
// of loaded libraries goes wrong with this system's C library, and the leak
// checker then crashes reading it at exit ("Tracer caught signal 11"). Without
// the record those blocks are not scanned for pointers, which could only add
// a leak report, never hide one.
const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:"
           "intercept_tls_get_addr=0";
}

const char* __lsan_default_options() { return "suppressions=" DRAV_SUPRESSOES_LSAN ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
