/*
 * Renders a cue to samples and passes them to the platform; with effects switched off, nothing is
 * rendered.
 */
#include "sound_cues.h"

#include "host/platform.h"
#include "store/app_store.h"

namespace tavelo {

void playEffect(const AppStore& store, Platform& platform, EffectCue cue) {
  if (!store.state().settings->soundEnabled)
    return;
  // Rendering allocates, so it is inside the try too.
  try {
    platform.playSound(renderEffect(cue), kSampleRate, true);
  } catch (...) {
  }
}

void playTimerCue(Platform& platform, TimerCue cue) {
  try {
    platform.playSound(renderTimerCue(cue), kSampleRate, false);
  } catch (...) {
  }
}

} // namespace tavelo
