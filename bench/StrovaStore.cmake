if(TARGET Tollis::CalendarProviders)
  tollis_add_benchmark(StrovaStoreBench StrovaStore.cpp LIBS Tollis::CalendarProviders PkgConfig::SQLCIPHER)
  # The salvage case damages stores with the tests' page-crafting helpers.
  target_include_directories(StrovaStoreBench PRIVATE ${PROJECT_SOURCE_DIR}/CalendarProviders/tests
                                                      ${PROJECT_SOURCE_DIR}/TestSupport)
endif()
