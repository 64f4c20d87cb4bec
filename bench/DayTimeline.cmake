if(TARGET Tollis::App)
  tollis_add_benchmark(DayTimeline DayTimeline.cpp LIBS Tollis::App)
endif()
