include(${CMAKE_CURRENT_LIST_DIR}/accounts-tests.cmake)
