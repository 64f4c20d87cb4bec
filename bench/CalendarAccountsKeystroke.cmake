if(TARGET Tollis::App)
  tollis_add_benchmark(CalendarAccountsKeystroke CalendarAccountsKeystroke.cpp LIBS Tollis::App)
endif()
