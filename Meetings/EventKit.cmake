# The meetings of the calendar folder: the store wrapper, the event mapping
# and the repository.
target_sources(TollisMeetings PRIVATE
  EventKitStoring.h LiveEventKitStore.h LiveEventKitStore.cpp
  EventKitSourceTypeEnum.h EventKitSourceTypeEnum.cpp
  EventKitAccountCalendarsEntity.h EventKitCalendarInfoEntity.h
  EventKitMeetMapper.h EventKitMeetMapper.cpp
  EventKitMeetRepositoryImpl.h EventKitMeetRepositoryImpl.cpp)

if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Meetings EventKitMeetMapperTest LIBS Tollis::Meetings)
  tollis_add_test(Meetings EventKitMeetRepositoryImplTest LIBS Tollis::Meetings)
endif()
