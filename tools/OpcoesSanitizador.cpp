// Linked into every program of the sanitized tree: the sanitizers read their
// defaults from these functions, so a test, the drav-cli and operator runs it
// starts and the database builder all stop at the first finding and use the
// same leak suppressions, however they are started. Options given in the
// environment still take precedence.
extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0";
}

const char* __lsan_default_options() { return "suppressions=" DRAV_SUPRESSOES_LSAN ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
