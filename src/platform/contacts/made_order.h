#pragma once
// The order in which things were made, for whatever must come out in an order that repeats:
// contacts reported pair by pair, ties of the queries. Not the ids: an id reuses a freed slot,
// so the order of ids depends on everything made and freed before, which differs between builds
// of the same game and between two runs in one process.
#include <cstdint>

namespace kestrane {

class MadeOrder {
 public:
  MadeOrder() : value_(next()) {}
  MadeOrder(const MadeOrder&) = delete;
  MadeOrder& operator=(const MadeOrder&) = delete;
  // Grows with every one made, from 1.
  uint64_t value() const { return value_; }
  bool operator<(const MadeOrder& o) const { return value_ < o.value_; }

 private:
  static uint64_t next();
  uint64_t value_;
};

}  // namespace kestrane
