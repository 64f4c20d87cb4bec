# tollis_add_test(<Module> <Type>Test [LIBS ...] [ENV ...])
# Builds tests/<Type>Test.cpp of the current module against its library and
# GoogleTest, and registers every case as "<Module>.<Suite>.<Case>".
# Cases are discovered before the run, so nothing runs at build time.
function(tollis_add_test module name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;ENV" ${ARGN})
  set(target ${module}_${name})
  add_executable(${target} tests/${name}.cpp ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} Tollis::TestSupport GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TOLLIS_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  # A hung case fails after two minutes instead of holding up the run.
  set(properties TIMEOUT 120)
  if(ARG_ENV)
    # Several variables travel as one ;-separated property value.
    string(REPLACE ";" "\\;" env "${ARG_ENV}")
    list(APPEND properties ENVIRONMENT "${env}")
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${module}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES ${properties})
endfunction()
