/*
 * Declares the call that puts the audio component into the type registry.
 */
#pragma once

namespace kestrane {
void registerAudioTypes();
}
