if(TARGET Tollis::Tasks)
  tollis_add_benchmark(TasksBench TasksBench.cpp LIBS Tollis::Tasks)
endif()
