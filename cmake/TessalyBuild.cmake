# Compiler settings shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # The libraries and tests use precompiled headers, which ccache caches only when told that
    # their timestamps and predefined macros may be ignored.
    set(ccache_launcher env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
endif()

# The test build links about a hundred programs; lld links them several times faster than the
# default linker.
find_program(TESSALY_LLD ld.lld)
if(TESSALY_LLD)
    add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra)
# Qt's signal and slot keywords clash with other libraries' names; the Q_ macros are used instead.
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
if(TESSALY_WERROR)
    add_compile_options(-Werror)
endif()

if(TESSALY_SANITIZE OR TESSALY_FUZZ)
    # Undefined behaviour fails the run instead of printing a line that nobody reads.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TESSALY_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TESSALY_FUZZ needs clang (libFuzzer)")
    endif()
endif()

# tessaly_instrument_for_fuzzing(<target>...)
#
# libFuzzer's coverage instrumentation calls back on every branch and comparison; only the code
# the fuzz targets reach carries it, so the unit tests of the rest do not pay for it. That code is
# also optimised: unoptimised, the readers run about three times slower, and a fuzzing run of a
# fixed time would try a third of the inputs.
function(tessaly_instrument_for_fuzzing)
    if(TESSALY_FUZZ)
        foreach(target IN LISTS ARGN)
            target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -O1)
        endforeach()
    endif()
endfunction()

# tessaly_precompile_qt(<target> <Qt module>...)
#
# Parsing Qt's headers is most of compiling a file of ours; a library parses the modules it
# includes once, into a precompiled header that every C++ file of it reads.
function(tessaly_precompile_qt target)
    foreach(module IN LISTS ARGN)
        target_precompile_headers(${target} PRIVATE
            "$<$<COMPILE_LANGUAGE:CXX>:<${module}$<ANGLE-R>>")
    endforeach()
endfunction()
