# The sidebar's month calendar with holiday marks.
tollis_app_feature(MiniCalendar
  SOURCES
    HolidayMarkerItem.h HolidayMarkerItem.cpp
    HolidayWedgeShape.h HolidayWedgeShape.cpp
    MiniCalendarDayCellEntity.h
    MiniCalendarDaysModel.h MiniCalendarDaysModel.cpp
    MiniCalendarGridUtil.h MiniCalendarGridUtil.cpp
    MiniCalendarHolidayMarkEntity.h
    MiniCalendarHolidayUtil.h MiniCalendarHolidayUtil.cpp
    MiniCalendarViewModel.h MiniCalendarViewModel.cpp
  QML_FILES MiniCalendarView.qml
  TRANSLATIONS minicalendar
)
