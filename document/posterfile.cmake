# Poster files: the writer, the reader and the records they share.
target_sources(tessaly_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/boundedread.h ${CMAKE_CURRENT_LIST_DIR}/boundedread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layerrecord.h ${CMAKE_CURRENT_LIST_DIR}/layerrecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posteroptions.h ${CMAKE_CURRENT_LIST_DIR}/posteroptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posterreader.h ${CMAKE_CURRENT_LIST_DIR}/posterreader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posterwriter.h ${CMAKE_CURRENT_LIST_DIR}/posterwriter.cpp
)
