#pragma once
// Where in a content file a value sits, written for error messages: objects[0].components[2].radius
// Steps are shared with the path they were pushed onto, so copying a path (every object and
// component of a scene keeps its own) costs the same however deep it is.
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kestrane {

class JsonPath {
 public:
  using Step = std::variant<std::string, size_t>;
  void push(std::string key) { last_ = std::make_shared<const Node>(Node{last_, std::move(key), size() + 1}); }
  void push(size_t index) { last_ = std::make_shared<const Node>(Node{last_, index, size() + 1}); }
  void pop() {
    if (last_) last_ = last_->parent;
  }
  bool empty() const { return !last_; }
  size_t size() const { return last_ ? last_->depth : 0; }
  // Keys that are not plain names are quoted: layers["Ignore Raycast"]. The root reads "top level".
  std::string str() const;
  // The steps from the root, in order.
  std::vector<Step> steps() const;

 private:
  struct Node {
    std::shared_ptr<const Node> parent;
    Step step;
    size_t depth;
  };
  std::shared_ptr<const Node> last_;
};

}  // namespace kestrane
