# The geometric path effects and the stock text styles of the item palette.
target_sources(tessaly_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/patheffectparameters.h
    ${CMAKE_CURRENT_LIST_DIR}/patheffects.h
    ${CMAKE_CURRENT_LIST_DIR}/patheffects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stocktextstyles.h
    ${CMAKE_CURRENT_LIST_DIR}/stocktextstyles.cpp
)
