# tessaly_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...> CORPUS <dir>)
#
# A fuzz target defines LLVMFuzzerTestOneInput. In the test build it is linked with a small
# replay driver and its seed corpus (including every crash it ever found) runs as a regression
# test. In the fuzzing build (TESSALY_FUZZ, clang) it is linked with libFuzzer and a short fuzzing
# run from the seed corpus becomes a test labelled "fuzz".
add_custom_target(fuzzers)

function(tessaly_add_fuzzer name)
    # A build without tests (./run.sh) has no use for the targets.
    if(NOT TESSALY_FUZZ AND NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    if(TESSALY_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzzers ${name})
        set(work_corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
        file(MAKE_DIRECTORY ${work_corpus})
        add_test(NAME ${name}_fuzz
                 COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}> -seed=1
                         -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10
                         -print_final_stats=1 ${work_corpus} ${ARG_CORPUS})
        set_tests_properties(${name}_fuzz PROPERTIES LABELS fuzz TIMEOUT 600)
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp)
        if(BUILD_TESTING)
            add_test(NAME ${name}_replay
                     COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}> ${ARG_CORPUS})
            set_tests_properties(${name}_replay PROPERTIES LABELS "unit;replay" TIMEOUT 300)
        endif()
    endif()
endfunction()
