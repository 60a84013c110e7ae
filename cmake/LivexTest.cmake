# gtest alone is about a hundred thousand lines: every test program parses it once.
set(LIVEX_TEST_HEADERS <gtest/gtest.h> <cmath> <filesystem> <fstream> <string> <vector>)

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
        target_link_libraries(${T_NAME} PRIVATE Qt6::Widgets Qt6::Test GTest::gtest)
        target_precompile_headers(${T_NAME} PRIVATE ${LIVEX_TEST_HEADERS} <QTest>
                                  ${LIVEX_QT_WIDGET_HEADERS})
    else()
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
        target_precompile_headers(${T_NAME} PRIVATE ${LIVEX_TEST_HEADERS})
    endif()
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
