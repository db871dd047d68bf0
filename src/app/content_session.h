#pragma once
// The content folder a command works on, and the engine prepared for it.
#include <string>

#include "platform/content/content_folder.h"

namespace kestrane {

class ContentSession {
 public:
  // A fresh engine with the project's settings; bad content throws ContentError.
  explicit ContentSession(const std::string& dir);
  ~ContentSession();
  ContentSession(const ContentSession&) = delete;
  ContentSession& operator=(const ContentSession&) = delete;

  ContentFolder& folder() { return folder_; }
  // Throws UsageError naming the scenes there are.
  void requireScene(const std::string& name) const;
  // `scene`, or the project's first scene when it is empty.
  std::string sceneOrFirst(const std::string& scene) const;
  // Every scene, so that nothing bad is met once the game runs.
  void validateAll() { folder_.validateAll(); }
  // Starts the engine afresh (nothing of the checks remains), with the project's settings and
  // globals, loading scenes from this folder.
  void startEngine();

 private:
  ContentFolder folder_;
};

}  // namespace kestrane
