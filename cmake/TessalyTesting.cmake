# tessaly_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
#
# Builds a Qt Test executable and registers it with CTest. Every test runs through
# tests/isolate.sh, which gives it its own settings, data and runtime folders and the
# offscreen platform, so tests never touch a real settings file and can run in parallel.
set(TESSALY_ISOLATE ${PROJECT_SOURCE_DIR}/tests/isolate.sh)

function(tessaly_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ARGUMENTS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    target_compile_definitions(${name} PRIVATE
        TESSALY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}> ${ARG_ARGUMENTS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "unit;${ARG_LABELS}")
endfunction()
