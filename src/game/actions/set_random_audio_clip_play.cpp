/*
 * Picks one of several clips by weight, gives it to an object's AudioSource and starts playback,
 * all within OnEnter. The clips and weights are parallel lists, joined by the index that
 * pickByWeight returns.
 */
#include "game/actions/set_random_audio_clip_play.h"

#include "game/actions/weighted_choice.h"

namespace kestrane {

KESTRANE_DESCRIBE(SetRandomAudioClipPlay, Action) {
  return b.doc("Gives an object's audio source a clip picked by weight and plays it.").runs("Once on enter, then it finishes. Writes the clip of the object's AudioSource and plays it.")
      .base(FsmStateAction::Type())
      .field("gameObject", &SetRandomAudioClipPlay::gameObject, "The object whose AudioSource plays (default: the own object).")
      .field("audioClips", &SetRandomAudioClipPlay::audioClips, "The clips to pick from (audio/<name>.wav), paired with weights.")
      .field("weights", &SetRandomAudioClipPlay::weights, "The chance of each clip, relative to the others (all 0: the source plays the clip it has).")
      .custom(pairedWeights("audioClips", &SetRandomAudioClipPlay::audioClips, &SetRandomAudioClipPlay::weights))
      .build();
}

void SetRandomAudioClipPlay::Reset() {
  gameObject = {};
  audioClips.assign(3, AudioClipRef{});
  // Three equal weights give each of the three clips one chance in three.
  weights.assign(3, FsmFloat(1.0f));
}

// With no pick (every weight 0) the source plays the clip it already has. An object without an
// audio source plays nothing.
void SetRandomAudioClipPlay::OnEnter() {
  GameObject* o = resolve(gameObject);
  AudioSource* source = o ? o->GetComponent<AudioSource>() : nullptr;
  audio_ = source;
  // Drawn before the source is tested, so a draw takes place even when nothing can play.
  const int pick = pickByWeight(weights, scratch_);
  // The upper bound matters when there are more weights than clips: with four weights and three
  // clips, a pick of 3 keeps the source's present clip, which is then played.
  if (source && pick >= 0 && static_cast<size_t>(pick) < audioClips.size())
    source->clip = audioClips[static_cast<size_t>(pick)];
  if (source) source->Play();
  Finish();
}

}  // namespace kestrane
