#pragma once

#include "sound_synth.h"

namespace tavelo {

class AppStore;
class Platform;

// Effect cues sound only while settings.soundEnabled is true (absent counts as off) and share one
// output; timer cues always sound, each on an output of its own. Neither ever fails its caller.
void playEffect(const AppStore& store, Platform& platform, EffectCue cue);
void playTimerCue(Platform& platform, TimerCue cue);

} // namespace tavelo
