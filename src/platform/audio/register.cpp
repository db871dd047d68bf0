/*
 * Adds AudioSource to the type registry through the registry's shared instance.
 */
#include "platform/audio/register.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/describe.h"

namespace kestrane {

void registerAudioTypes() { TypeRegistry::instance().add<AudioSource>(); }

}  // namespace kestrane
