# The library's own localisation table, compiled into its resources under
# ":/i18n", so the application and the widget both carry it.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
target_sources(TollisMeetings PRIVATE MeetingsLocalization.h MeetingsLocalization.cpp)
qt_add_lrelease(TollisMeetings
  TS_FILES i18n/meetings_en.ts i18n/meetings_es.ts
  OPTIONS -idbased
  QM_FILES_OUTPUT_VARIABLE meetings_qm_files)
qt_add_resources(TollisMeetings meetings_translations
  PREFIX /i18n
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${meetings_qm_files})

if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Meetings MeetingsLocalizationTest LIBS Tollis::Meetings)
endif()
