# The day's schedule: timeline, cards, navigator, the all-day section, the
# visible-hours control, and the daily screen.
tollis_app_feature(Schedule
  SOURCES
    AllDayEventsModel.h AllDayEventsModel.cpp
    CreateEventController.h CreateEventController.cpp
    DailyEventCardController.h DailyEventCardController.cpp
    DailyEventsController.h DailyEventsController.cpp
    DailyEventsDateNavigatorViewModel.h DailyEventsDateNavigatorViewModel.cpp
    DailyEventsTimeRangeControl.h DailyEventsTimeRangeControl.cpp
    DailyEventsViewModel.h DailyEventsViewModel.cpp
    DailyEventsVisibleHours.h DailyEventsVisibleHours.cpp
    DailyScheduleTimelineModel.h DailyScheduleTimelineModel.cpp
    KeyedRowsListModel.h KeyedRowsListModel.cpp
    MeetAlarmEligibility.h MeetAlarmEligibility.cpp
    MeetDetailPopoverController.h MeetDetailPopoverController.cpp
    Util/DailyEventCardFormat.h Util/DailyEventCardFormat.cpp
    Util/DailyScheduleGeometry.h Util/DailyScheduleGeometry.cpp
    Util/DailyScheduleLayoutUtil.h Util/DailyScheduleLayoutUtil.cpp
    Util/DayNavigationUtil.h Util/DayNavigationUtil.cpp
    Util/KeyedRowsUtil.h
    Util/LayoutedMeet.h
    Util/MeetListVariant.h Util/MeetListVariant.cpp
    Util/PopoverPlacementUtil.h Util/PopoverPlacementUtil.cpp
    Util/VisibleHoursUtil.h Util/VisibleHoursUtil.cpp
  QML_FILES
    AllDayEventRowView.qml
    AllDayEventsSectionView.qml
    DailyEventCardView.qml
    DailyEventsDateNavigatorView.qml
    DailyEventsTimeRangeControlView.qml
    DailyEventsView.qml
    DailyScheduleTimelineView.qml
    MeetDetailPopover.qml
    MeetDetailPopoverLoader.qml
  TRANSLATIONS schedule
)
# The pure helpers are included by file name like the folder's own types.
target_include_directories(TollisApp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Schedule/Util)
