# Whether the calendar folder may be used, and the request that creates it.
target_sources(TollisPlatform PRIVATE CalendarStore/CalendarAccess.h CalendarStore/CalendarAccess.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform CalendarAccessTest LIBS Tollis::Platform)
endif()
