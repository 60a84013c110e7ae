# gtest alone is about a hundred thousand lines and the widget headers as many again. Every
# test program takes its precompiled headers from one of two donors, so they are compiled
# twice a build rather than once a program. A shared header must not read a macro the programs
# define differently (QtTest reads each program's QT_TESTCASE_BUILDDIR, so it stays out), and
# every program is position-independent as the Qt ones must be: GCC refuses a precompiled file
# made otherwise (-Winvalid-pch, an error here).
set(LIVEX_TEST_HEADERS <gtest/gtest.h> <cmath> <filesystem> <fstream> <string> <vector>)
#
# A test program's own code checks rather than computes, so it is built for compile speed:
# -O1, and -O0 under the sanitizers, whose instrumentation of long test functions is slow to
# optimise. The libraries under test keep the build's optimisation.
if(LIVEX_SANITIZE)
    set(LIVEX_TEST_COMPILE_OPTIONS -fPIC -O0)
else()
    set(LIVEX_TEST_COMPILE_OPTIONS -fPIC -O1)
endif()
set(precompiled_source ${PROJECT_SOURCE_DIR}/tests/common/PrecompiledHeaders.cpp)
add_library(livex_test_headers OBJECT ${precompiled_source})
target_link_libraries(livex_test_headers PRIVATE GTest::gtest)
target_compile_options(livex_test_headers PRIVATE ${LIVEX_TEST_COMPILE_OPTIONS})
target_precompile_headers(livex_test_headers PRIVATE ${LIVEX_TEST_HEADERS})
add_library(livex_widget_test_headers OBJECT ${precompiled_source})
target_link_libraries(livex_widget_test_headers PRIVATE Qt6::Widgets GTest::gtest)
target_compile_options(livex_widget_test_headers PRIVATE ${LIVEX_TEST_COMPILE_OPTIONS})
target_precompile_headers(livex_widget_test_headers PRIVATE ${LIVEX_TEST_HEADERS}
                          ${LIVEX_QT_WIDGET_HEADERS})

# livex_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT seconds]
#                [SANITIZE_TIMEOUT seconds] [QT_MAIN])
# One test program per module; it links only the module it tests (plus test helpers).
# SANITIZE_TIMEOUT: the timeout in the sanitized build (LIVEX_SANITIZE), for the programs the
# sanitizers slow down past TIMEOUT.
# QT_MAIN: the program runs its tests inside one QApplication (widget tests).
function(livex_add_test)
    cmake_parse_arguments(T "QT_MAIN" "NAME;TIMEOUT;SANITIZE_TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(LIVEX_SANITIZE AND T_SANITIZE_TIMEOUT)
        set(T_TIMEOUT ${T_SANITIZE_TIMEOUT})
    endif()
    if(T_QT_MAIN)
        add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/common/QtTestMain.cpp)
        target_link_libraries(${T_NAME} PRIVATE Qt6::Widgets GTest::gtest)
        target_precompile_headers(${T_NAME} REUSE_FROM livex_widget_test_headers)
    else()
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
        target_precompile_headers(${T_NAME} REUSE_FROM livex_test_headers)
    endif()
    target_compile_options(${T_NAME} PRIVATE ${LIVEX_TEST_COMPILE_OPTIONS})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
    target_compile_definitions(${T_NAME} PRIVATE
        LIVEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        LIVEX_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
        LIVEX_BIN_DIR="${LIVEX_BIN_DIR}")
    if(LIVEX_SANITIZE)
        add_test(NAME ${T_NAME} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/sanitize/run-test.sh
                                        $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${LIVEX_SANITIZE_TEST_ENVIRONMENT})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "${environment}")
endfunction()
