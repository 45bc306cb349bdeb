# Compiler settings shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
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
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_compile_definitions(TESSALY_FUZZING)
endif()
