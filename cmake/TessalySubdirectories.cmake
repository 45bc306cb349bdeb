# tessaly_add_subdirectories(<folder>): adds every direct child folder of <folder> that holds a
# CMakeLists.txt, in name order, so tools, tests, fuzz targets and benchmarks register themselves
# by existing.
function(tessaly_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
