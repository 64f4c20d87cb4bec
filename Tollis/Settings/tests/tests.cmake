include(${CMAKE_CURRENT_LIST_DIR}/preferences-tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/accounts-tests.cmake)
