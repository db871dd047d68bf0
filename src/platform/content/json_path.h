#pragma once
// Where in a content file a value sits, written for error messages: objects[0].components[2].radius
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace kestrane {

class JsonPath {
 public:
  using Step = std::variant<std::string, size_t>;
  void push(std::string key) { steps_.emplace_back(std::move(key)); }
  void push(size_t index) { steps_.emplace_back(index); }
  void pop() {
    if (!steps_.empty()) steps_.pop_back();
  }
  bool empty() const { return steps_.empty(); }
  size_t size() const { return steps_.size(); }
  // Keys that are not plain names are quoted: layers["Ignore Raycast"]. The root reads "top level".
  std::string str() const;

 private:
  std::vector<Step> steps_;
};

}  // namespace kestrane
