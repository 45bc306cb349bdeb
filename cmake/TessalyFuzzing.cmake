# tessaly_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...> CORPUS <dir> [SECONDS <n>])
#
# A fuzz target defines LLVMFuzzerTestOneInput. Its sources are compiled once, into an object
# library that two programs link:
# - with tests on, <name>_replay links a small replay driver, and the seed corpus (including every
#   input that ever crashed the reader) runs through it as a regression test labelled "unit";
# - with fuzzing on (TESSALY_FUZZ, clang), <name> links libFuzzer, and a short fuzzing run from the
#   seed corpus becomes a test labelled "fuzz".
# The test configuration turns both on, so one build serves the unit tests and the fuzzing.
function(tessaly_add_fuzzer name)
    # A build without tests (./run.sh) has no use for the targets.
    if(NOT TESSALY_FUZZ AND NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    add_library(${name}_input OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_input PUBLIC ${ARG_LIBRARIES})
    tessaly_instrument_for_fuzzing(${name}_input)

    if(BUILD_TESTING)
        add_executable(${name}_replay)
        target_link_libraries(${name}_replay PRIVATE tessaly_fuzz_replay ${name}_input)
        add_test(NAME ${name}_replay
                 COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}_replay> ${ARG_CORPUS})
        set_tests_properties(${name}_replay PROPERTIES LABELS "unit;replay" TIMEOUT 300)
    endif()

    if(TESSALY_FUZZ)
        add_executable(${name})
        target_link_libraries(${name} PRIVATE ${name}_input)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(work_corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
        file(MAKE_DIRECTORY ${work_corpus})
        add_test(NAME ${name}_fuzz
                 COMMAND ${TESSALY_ISOLATE} $<TARGET_FILE:${name}> -seed=1
                         -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10
                         -print_final_stats=1 ${work_corpus} ${ARG_CORPUS})
        set_tests_properties(${name}_fuzz PROPERTIES LABELS fuzz TIMEOUT 600)
    endif()
endfunction()
