if(TARGET Tollis::Platform)
  tollis_add_benchmark(RichTextImport RichTextImport.cpp LIBS Tollis::Platform)
endif()
