# The application's start-up against a Controls window that shows nothing.
if(TARGET tollis AND TARGET TollisStyleplugin)
  qt_add_executable(StartupFloor StartupFloor.cpp ${PROJECT_SOURCE_DIR}/Tollis/FirstFrameProbe.cpp)
  target_include_directories(StartupFloor PRIVATE ${PROJECT_SOURCE_DIR}/Tollis)
  target_link_libraries(StartupFloor PRIVATE Tollis::Platform TollisStyleplugin Qt6::Quick Qt6::QuickControls2)

  tollis_add_benchmark(StartupSpeed StartupSpeed.cpp LIBS Qt6::Core)
  target_compile_definitions(StartupSpeed PRIVATE
    TOLLIS_APPLICATION="$<TARGET_FILE:tollis>" TOLLIS_FLOOR="$<TARGET_FILE:StartupFloor>")
  add_dependencies(StartupSpeed tollis StartupFloor)
endif()
