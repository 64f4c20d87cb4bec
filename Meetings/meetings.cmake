# The meeting record, the repository contract and composite, the use cases,
# the backend events, and the small stores (hidden calendars, alarm
# preferences, alarm message template).
target_sources(TollisMeetings PRIVATE
  MeetColor.h MeetConfigEnum.h MeetEntity.h MeetResult.h MeetRepository.h
  MeetRecurrenceFrequency.h MeetSource.h MeetEnums.cpp Weekday.h
  MeetSystemDesignEnum.h SystemAppearance.h Appearance.cpp
  StableIdentifier.h StableIdentifier.cpp
  CGColorHexUtil.h CGColorHexUtil.cpp
  CompositeMeetRepositoryImpl.h CompositeMeetRepositoryImpl.cpp
  MeetDomain.h MeetDomain.cpp
  MeetingsApplication.h MeetingsApplication.cpp
  HiddenCalendarsStore.h HiddenCalendarsStore.cpp
  MeetWeekdayCodeMapper.h MeetRecurrenceRemoteMapper.h RemoteEventMappers.cpp
  EventRequestFields.h CreateEventRequestDTO.h UpdateEventRequestDTO.h EventResponseDTO.h EventDTOs.cpp
  RemoteEventRepositoryImpl.h RemoteEventRepositoryImpl.cpp
  MeetAlarmModeEnum.h MeetAlarmVoiceLanguageEnum.h AlarmEnums.cpp
  AlarmPreferenceStores.h AlarmPreferenceStores.cpp
  AlarmMessageTemplateEntity.h AlarmMessageDomain.h AlarmMessageTemplateDatabase.h
  AlarmMessageTemplateRepository.h LocalAlarmMessageTemplateRepositoryImpl.h AlarmMessageApplication.h
  AlarmMessage.cpp)
target_link_libraries(TollisMeetings PRIVATE nlohmann_json::nlohmann_json)

if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Meetings MeetEntityTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings WeekdayTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings MeetingsApplicationTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings HiddenCalendarsStoreTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings EventDTOTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings AlarmPreferenceStoresTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings AlarmMessageApplicationTest LIBS Tollis::Meetings)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  tollis_add_test(Meetings RemoteEventRepositoryImplTest LIBS Tollis::Meetings PkgConfig::CPPHTTPLIB)
endif()

# Meetings are built with designated initialisers that leave fields at their
# defaults; GCC 12 warns about every such field although nothing is missing.
target_compile_options(TollisMeetings PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)
