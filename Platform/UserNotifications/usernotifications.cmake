# The application's own user-notification center: pending requests in a
# file that the application and its notification agent share under a lock,
# the agent's protocol, and the application's activation over D-Bus. The
# agent itself (delivery on the wall clock through the desktop notification
# service, sounds, clicks) is TollisAlarmAgent/.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus Multimedia)
target_sources(TollisPlatform PRIVATE
  UserNotifications/NotificationRequest.h UserNotifications/NotificationRequest.cpp
  UserNotifications/NotificationSoundPlayer.h
  UserNotifications/FileLock.h UserNotifications/FileLock.cpp
  UserNotifications/PendingNotificationStore.h UserNotifications/PendingNotificationStore.cpp
  UserNotifications/DesktopNotifications.h UserNotifications/DesktopNotifications.cpp
  UserNotifications/NotificationAgentProtocol.h
  UserNotifications/ApplicationActivation.h UserNotifications/ApplicationActivation.cpp
  UserNotifications/UserNotificationCenterDelegate.h
  UserNotifications/UserNotificationCenter.h UserNotifications/UserNotificationCenter.cpp)
target_link_libraries(TollisPlatform PUBLIC Qt6::DBus PRIVATE nlohmann_json::nlohmann_json)

# Sound playback, a library of its own: only the agent plays sounds, and
# QtMultimedia with its audio libraries would otherwise load with every
# program that uses the platform layer, the application included.
add_library(TollisPlatformSound STATIC
  UserNotifications/LiveNotificationSoundPlayer.h UserNotifications/LiveNotificationSoundPlayer.cpp)
add_library(Tollis::PlatformSound ALIAS TollisPlatformSound)
target_link_libraries(TollisPlatformSound PUBLIC Tollis::Platform Qt6::Multimedia)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform UserNotificationCenterTest LIBS Tollis::Platform
    SOURCES tests/NotificationTestBus.cpp)
endif()
