target_sources(tessaly_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/instancechannel.h ${CMAKE_CURRENT_LIST_DIR}/instancechannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instanceclient.h ${CMAKE_CURRENT_LIST_DIR}/instanceclient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instancemessage.h ${CMAKE_CURRENT_LIST_DIR}/instancemessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instanceserver.h ${CMAKE_CURRENT_LIST_DIR}/instanceserver.cpp
)
