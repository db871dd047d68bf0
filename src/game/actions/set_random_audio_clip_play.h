#pragma once
// Gives an object's audio source a clip picked by weight and plays it.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/handle.h"
#include "platform/engine/references.h"
#include "platform/fsm/action.h"

namespace kestrane {

class SetRandomAudioClipPlay : public FsmStateAction {
  KESTRANE_TYPE(SetRandomAudioClipPlay)
 public:
  FsmOwnerDefault gameObject;
  std::vector<AudioClipRef> audioClips;
  std::vector<FsmFloat> weights;

  SetRandomAudioClipPlay() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;

 private:
  Ref<AudioSource> audio_;
  std::vector<float> scratch_;
};

}  // namespace kestrane
