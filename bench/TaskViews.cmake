if(TARGET TollisApp)
  tollis_add_benchmark(TaskViewsBench TaskViewsBench.cpp LIBS Tollis::App TollisAppplugin)
endif()
