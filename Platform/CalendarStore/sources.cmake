# The calendar folder (vdir layout) read and written with libical.
target_sources(TollisPlatform PRIVATE
  CalendarStore/CalendarTypes.h CalendarStore/CalendarTypes.cpp
  CalendarStore/CalendarStore.h CalendarStore/CalendarStore.cpp
  CalendarStore/FolderWatch.h CalendarStore/FolderWatch.cpp
  CalendarStore/IcsEventFile.h CalendarStore/IcsEventFile.cpp
  CalendarStore/IcsEventWriter.h CalendarStore/IcsEventWriter.cpp)
target_link_libraries(TollisPlatform PUBLIC PkgConfig::LIBICAL)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform CalendarStoreTest LIBS Tollis::Platform)
endif()
