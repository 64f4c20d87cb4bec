if(TARGET Tollis::Tasks)
  tollis_add_benchmark(TaskStoreSpeed TaskStoreSpeed.cpp LIBS Tollis::Tasks PkgConfig::SQLCIPHER)
endif()
