// The game's sound, kept in step with the scene once a frame. Every enabled AudioSource on an
// active object sounds its clip (looping or once) and its mute and volume are applied on every
// frame, so a muted source is really silent (gain 0) and plays on unheard, ready to be heard
// again where it would be. A source whose object goes inactive stops, and starts from the
// beginning when it comes back, as does a source whose clip changes.
//
// Some events have a sound of their own, played once over everything: an Animation starting
// one of the clips the game's SoundBank ties to a sound, and a finger coming down on a button.
//
// Over all of that stands the player's mix: music (the clips the bank calls music) and effects
// (every other sound, one-shots included) each on or off. A sound turned off there plays on at
// gain 0 like a muted source, whatever its own mute says, so turning it back on lets it be
// heard where it would be.
//
// With no sound device the game runs silently: one warning, then nothing.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundBank.h"
#include "audio/SoundDevice.h"

namespace rb {

class Animation;
class AudioSource;
class Button;
class Scene;

// What the player lets be heard.
struct SoundMix {
    bool music = true;
    bool effects = true;
    bool operator==(const SoundMix& other) const = default;
};

class SoundSystem {
public:
    // `device` may be null for a game with no sound at all (no warning then). Each clip of
    // `sounds` is made once: the first time it is played, or earlier by prepareNextClip. The
    // bank must outlive the system.
    SoundSystem(SoundDevice* device, const SoundBank& sounds);

    // Makes one step of a clip that has not been made yet (a whole clip, or one layer of a
    // layered one), so a host can spread the work over frames instead of holding up its start.
    // A clip a source is waiting for comes first. Returns false once every clip is made.
    bool prepareNextClip();

    // Off (the default), a clip is made on the spot when it is first needed. On, a layered clip
    // (the long music) is never made on the spot: a source that needs it waits, silent, while
    // prepareNextClip makes it a layer at a time, and starts once it is made.
    void spreadLayeredClips(bool on) { spreadLayered_ = on; }

    // Whether sound reaches a device.
    bool audible() const { return device_ != nullptr; }

    // The player's mix, applied from the next follow on; the host sets it before each.
    void setMix(SoundMix mix) { mix_ = mix; }
    const SoundMix& mix() const { return mix_; }

    // Brings the device in line with `scene`; the host calls it after each frame.
    void follow(const Scene& scene);

    // A one-shot over everything.
    void playOnce(const std::string& clipName);

    // For tests and tools: the voice sounding for a source, or -1.
    VoiceId voiceOf(const AudioSource& source) const;

private:
    struct SourceVoice {
        std::string clip;
        VoiceId voice = -1;
        bool finished = false;  // a clip played once has ended; it does not start again
        bool waiting = false;   // for its clip to be made
    };
    struct AnimationSeen {
        int plays = 0;
    };

    // The clip, made now if need be; null for an unknown name (one warning) or, while layered
    // clips are spread, for one still being made (`waiting` is then set).
    const SoundClip* clip(const std::string& name, bool* waiting = nullptr);
    // Keeps the clip making_ has finished, and ends the making.
    const SoundClip& keepMade();
    void startVoice(const AudioSource& source, SourceVoice& voice);
    float gainOf(const AudioSource& source) const;
    void stopAll();

    const SoundBank& sounds_;
    SoundDevice* device_ = nullptr;
    std::map<std::string, SoundClip> clips_;
    std::vector<std::string> unmade_;  // clips not synthesised yet
    // The clip being made a step at a time.
    std::unique_ptr<SoundBank::Making> making_;
    bool spreadLayered_ = false;
    SoundMix mix_;
    std::set<std::string> warnedClips_;
    const Scene* scene_ = nullptr;
    std::map<const AudioSource*, SourceVoice> sources_;
    std::map<const Animation*, AnimationSeen> animations_;
    std::set<const Button*> pressedButtons_;
    std::vector<VoiceId> oneShots_;
};

}  // namespace rb
