# tessaly_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
#
# Builds a Qt Test executable and registers it with CTest. Every test runs through
# tests/isolate.sh, which gives it its own settings, data and runtime folders and the
# offscreen platform, so tests never touch a real settings file and can run in parallel.
set(TESSALY_ISOLATE ${PROJECT_SOURCE_DIR}/tests/isolate.sh)

# Compiling dominates the test build, and most of it is parsing Qt's headers again for every
# test program; one precompiled header of the Qt modules the tests use is shared by all of them.
# Qt Test stays out: its headers read a definition that differs in every test folder.
if(BUILD_TESTING)
    add_executable(tessaly_test_pch ${CMAKE_CURRENT_LIST_DIR}/testpch.cpp)
    target_link_libraries(tessaly_test_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(tessaly_test_pch PRIVATE <QtCore> <QtGui> <QtWidgets>)
endif()

function(tessaly_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ARGUMENTS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LIBRARIES})
    target_precompile_headers(${name} REUSE_FROM tessaly_test_pch)
    # A test includes its own moc output, so the generated file left over is empty and would only
    # spend time reading the precompiled header.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    foreach(source IN LISTS ARG_SOURCES)
        if(source MATCHES "\\.c$")
            set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    target_compile_definitions(${name} PRIVATE
        TESSALY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}> ${ARG_ARGUMENTS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "unit;${ARG_LABELS}")
endfunction()
