// The use-case rules, unchanged, over the remote repositories and an
// in-memory backend: both storages keep one contract.

#include "RemoteTaskBackend.h"
#include "TaskUseCaseContract.h"

namespace tollis::tasks::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Remote, TaskUseCaseContract, RemoteTaskBackend);

} // namespace tollis::tasks::test
