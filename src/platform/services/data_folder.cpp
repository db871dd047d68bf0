/*
 * Commits need no write-through, so whenDataKept() answers inside the call.
 */
#include "platform/services/data_folder.h"

namespace kestrane {

void afterDurableCommit() {}

void whenDataKept(std::function<void(bool kept, const std::string& error)> then) { then(true, {}); }

bool dataKept() { return true; }

}  // namespace kestrane
