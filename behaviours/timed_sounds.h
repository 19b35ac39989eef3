#pragma once
// Timed destroy and sounds: DestroyAfterDelay removes its object after a set game time,
// DelayedLoopSound plays a clip after a delay (once, or again at an interval) and
// ImpactSound plays a clip where its object hits something hard enough. The engine drives
// them; nothing calls them.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform {
class AudioSource;
class Collision;
}  // namespace platform

namespace behaviours {

// From its first frame, waits `destroyDelay` seconds of game time (it stalls while the time
// scale is 0) and destroys its whole object. The wait is the component's routine, so
// deactivating the object before then cancels it.
class DestroyAfterDelay : public platform::Component {
public:
    float destroyDelay = 0;  // seconds

protected:
    void start() override;

private:
    platform::Routine destroyLater();
};

// Plays `sound01` on the audio source of its own object: first at `waitTime` seconds after
// its start (or at once with `playOnAwake`), then, with `loopCheck`, every `loopWaitTime`
// seconds, tested once a frame. Without `loopCheck` it removes itself after its first play
// (the object and the source stay). `playOnAwake` is also copied to the source's own
// play-on-enable setting, which only matters for the source's later enables.
class DelayedLoopSound : public platform::Component {
public:
    bool playOnAwake = false;
    bool loopCheck = false;
    float waitTime = 1;      // seconds from the start
    float loopWaitTime = 0;  // seconds between plays
    platform::AudioClipRef sound01;

protected:
    void start() override;
    void update() override;

private:
    void play();

    platform::Ref<platform::AudioSource> source_;
    double elapsed_ = 0;        // scaled seconds since the start
    double loopCountdown_ = 0;  // seconds until the next play may happen
    bool warned_ = false;
};

// On every new contact of its object's colliders whose relative speed is above 2 units per
// second, plays `collideSound` once as a one-shot at the object's position, at full volume.
class ImpactSound : public platform::Component {
public:
    static constexpr float kMinImpactSpeed = 2;  // units per second; exactly 2 is silent

    platform::AudioClipRef collideSound;

    void onCollisionEnter(const platform::Collision& collision) override;

private:
    bool warned_ = false;
};

}  // namespace behaviours
