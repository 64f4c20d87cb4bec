target_sources(TollisPlatform PRIVATE
  Defaults/Defaults.h Defaults/Defaults.cpp
  Defaults/DefaultsNotifier.h Defaults/DefaultsNotifier.cpp
  Defaults/JsonSettingsFormat.h Defaults/JsonSettingsFormat.cpp)
target_link_libraries(TollisPlatform PRIVATE nlohmann_json::nlohmann_json)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform DefaultsTest LIBS Tollis::Platform)
endif()
