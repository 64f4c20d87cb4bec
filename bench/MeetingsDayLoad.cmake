if(TARGET Tollis::Meetings)
  tollis_add_benchmark(MeetingsDayLoad MeetingsDayLoad.cpp LIBS Tollis::Meetings)
endif()
