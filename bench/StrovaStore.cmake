if(TARGET Tollis::CalendarProviders)
  tollis_add_benchmark(StrovaStoreBench StrovaStore.cpp LIBS Tollis::CalendarProviders)
endif()
