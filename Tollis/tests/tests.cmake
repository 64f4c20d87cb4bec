# The shell's tests.
tollis_app_test(. ContentViewModelTest)
tollis_app_test(. SidebarModelTest)
tollis_app_test(. tollisAppTest)
tollis_app_test(. MainWindowTest GUI)
