if(TARGET TollisApp)
  tollis_add_benchmark(LogbookDayChange LogbookDayChange.cpp LIBS Tollis::App TollisAppplugin)
endif()
