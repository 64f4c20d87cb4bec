include(${CMAKE_CURRENT_LIST_DIR}/preferences-tests.cmake)
