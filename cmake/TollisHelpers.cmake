# tollis_add_test(<Module> <Type>Test [DIR <folder>] [LIBS ...] [ENV ...])
# Builds <folder>/tests/<Type>Test.cpp (the current source folder unless DIR
# names another) against its library and GoogleTest, and registers every case
# as "<Module>.<Suite>.<Case>".
# Cases are discovered before the run, so nothing runs at build time.
function(tollis_add_test module name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;SOURCES;ENV" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(target ${module}_${name})
  add_executable(${target} ${ARG_DIR}/tests/${name}.cpp ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} Tollis::TestSupport GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TOLLIS_TEST_DATA_DIR="${ARG_DIR}/tests/data")
  if(ARG_ENV)
    # The environment is set inside the test program, before main, so that
    # running it by hand behaves as under ctest. The test's own values win.
    set(env_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cpp)
    set(lines "#include <cstdlib>\nnamespace {\nconst bool environmentSet = [] {\n")
    foreach(assignment ${ARG_ENV})
      string(FIND "${assignment}" "=" at)
      string(SUBSTRING "${assignment}" 0 ${at} variable)
      math(EXPR value_at "${at} + 1")
      string(SUBSTRING "${assignment}" ${value_at} -1 value)
      string(APPEND lines "    setenv(\"${variable}\", \"${value}\", 1);\n")
    endforeach()
    string(APPEND lines "    return true;\n}();\n}\n")
    file(CONFIGURE OUTPUT ${env_source} CONTENT "${lines}")
    target_sources(${target} PRIVATE ${env_source})
  endif()
  # A hung case fails after two minutes instead of holding up the run.
  gtest_discover_tests(${target}
    TEST_PREFIX "${module}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT 120)
endfunction()

# tollis_install_configured(<template>.in <destination>)
# Installs the template with @TOLLIS_BINDIR@ replaced by the folder the
# programs are installed to, as the install sees it (so `cmake --install
# --prefix` gets its own paths, and DESTDIR stays out of them).
function(tollis_install_configured template destination)
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${template})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/install/${name})
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(bindir "${CMAKE_INSTALL_BINDIR}")
  else()
    set(bindir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
  endif()
  install(CODE "set(TOLLIS_BINDIR \"${bindir}\")\nconfigure_file(\"${source}\" \"${output}\" @ONLY)")
  install(FILES ${output} DESTINATION ${destination})
endfunction()
