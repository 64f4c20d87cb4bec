if(TARGET TollisApp)
  tollis_add_benchmark(ProjectsBench ProjectsBench.cpp LIBS Tollis::App TollisAppplugin)
endif()
