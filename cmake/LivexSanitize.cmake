# LIVEX_SANITIZE: every program, library and test is built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Undefined behaviour stops the program like a memory fault, so a
# finding fails its test instead of scrolling past in the log.
set(LIVEX_SANITIZE_TEST_ENVIRONMENT "")
if(LIVEX_SANITIZE)
    set(LIVEX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                             -fno-sanitize-recover=undefined)
    # -O1 is what the sanitizers are meant for: reports as exact as at -O2, and instrumented
    # code compiles two to three times faster.
    add_compile_options(${LIVEX_SANITIZE_FLAGS} -O1)
    add_link_options(${LIVEX_SANITIZE_FLAGS})

    # What the tests run with; the programs they start (livex-cli, gauge-sim) inherit it.
    # Any report ends the process with a failure: both halt on the first finding, and leaks
    # are checked at exit. The suppressions name only libraries we do not build.
    set(LIVEX_SANITIZE_TEST_ENVIRONMENT
        "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/leaks.supp:print_suppressions=0")
endif()
