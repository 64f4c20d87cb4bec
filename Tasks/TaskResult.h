#pragma once

#include "ResultEntity.h"

namespace tollis::tasks {

using calendarproviders::ResultEntity;

} // namespace tollis::tasks
