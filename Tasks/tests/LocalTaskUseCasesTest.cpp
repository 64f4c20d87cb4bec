// The use-case rules over the real encrypted local stores.

#include "LocalTaskBackend.h"
#include "TaskUseCaseContract.h"

namespace tollis::tasks::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Local, TaskUseCaseContract, LocalTaskBackend);

} // namespace tollis::tasks::test
