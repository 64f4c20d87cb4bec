if(TARGET TollisApp)
  tollis_add_benchmark(ScheduleProjectsPaneBench ScheduleProjectsPaneBench.cpp LIBS Tollis::App TollisAppplugin)
endif()
