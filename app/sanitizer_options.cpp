// Linked only into sanitizer builds: the options every run starts with, so that a report
// aborts the process (a status no test expects) instead of letting a run carry on.
// ASAN_OPTIONS and UBSAN_OPTIONS in the environment still add to or override them.
extern "C" const char* __asan_default_options()
{
    return "abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:abort_on_error=1";
}
