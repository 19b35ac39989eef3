#pragma once
// The puzzle's own sounds, synthesized once: a bird's chirp when a branch is picked and a
// flutter of wings while birds fly. The level-complete stinger is the app's shared one.

#include "platform/audio/audio_clip.h"

namespace birdsort::sounds {

platform::AudioClipRef chirp();
platform::AudioClipRef flutter();

}  // namespace birdsort::sounds
