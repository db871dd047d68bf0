#include "platform/services/data_folder.h"

namespace kestrane {

void afterDurableCommit() {}

}  // namespace kestrane
