if(TARGET Tollis::Platform)
  tollis_add_benchmark(RichTextImport RichTextImport.cpp LIBS Tollis::Platform)
  # The descriptions the tests read, measured as they stand.
  target_compile_definitions(RichTextImport PRIVATE
    TOLLIS_DESCRIPTIONS_DIR="${PROJECT_SOURCE_DIR}/Platform/tests/data/descriptions")
  # The hostile shapes are built by the tests' builders.
  target_include_directories(RichTextImport PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
endif()
