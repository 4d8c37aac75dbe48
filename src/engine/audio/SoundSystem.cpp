/*
 * Each frame, follow compares the scene's sources, animations and buttons with what it recorded
 * the frame before and turns the differences into device calls. Clips come from one pool: a name
 * moves from unmade_ through making_ to clips_, or straight to clips_ when clip makes it on the
 * spot, so prepareNextClip and clip share the work. Without an opened device, device_ stays null,
 * unmade_ stays empty and follow does nothing.
 */
#include "audio/SoundSystem.h"

#include <algorithm>

#include "anim/Animation.h"
#include "audio/AudioSource.h"
#include "base/Log.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Button.h"

namespace rb {
namespace {

// Mute and volume play no part here: a muted source keeps its voice and its place, and gainOf
// makes it silent.
bool isSounding(const AudioSource& source) {
    return source.enabled() && source.gameObject().activeInHierarchy() && !source.clip.empty();
}

}  // namespace

SoundSystem::SoundSystem(SoundDevice* device, const SoundBank& sounds) : sounds_(sounds) {
    if (device == nullptr) return;
    std::string why;
    if (!device->open(why)) {
        engineLog().warn("no sound device (" + why + "); the game runs silently");
        return;
    }
    device_ = device;
    unmade_ = sounds_.clipNames();
}

bool SoundSystem::prepareNextClip() {
    if (!making_) {
        if (unmade_.empty()) return false;
        // The clip a source waits for first, else the next one not made.
        auto next = std::find_if(unmade_.begin(), unmade_.end(), [this](const std::string& name) {
            return std::any_of(sources_.begin(), sources_.end(), [&name](const auto& source) {
                return source.second.waiting && source.second.clip == name;
            });
        });
        if (next == unmade_.end()) next = std::prev(unmade_.end());
        // The name is read before the erase, which destroys the string `next` points to.
        making_ = std::make_unique<SoundBank::Making>(sounds_.startMaking(*next));
        unmade_.erase(next);
    }
    if (making_->step()) keepMade();
    return true;
}

const SoundClip& SoundSystem::keepMade() {
    SoundClip& kept = clips_[making_->name()] = making_->take();
    making_.reset();
    return kept;
}

const SoundClip* SoundSystem::clip(const std::string& name, bool* waiting) {
    const auto found = clips_.find(name);
    if (found != clips_.end()) return &found->second;
    const bool inMaking = making_ != nullptr && making_->name() == name;
    const auto unmade = std::find(unmade_.begin(), unmade_.end(), name);
    if (!inMaking && unmade == unmade_.end()) {
        if (warnedClips_.insert(name).second) {
            engineLog().warn("there is no sound called \"" + name + "\"; its sources stay silent");
        }
        return nullptr;
    }
    // Tested after the made clips but before any making is finished below, so a layered clip plays
    // once it is ready and is never rushed. playOnce passes no `waiting`, so a layered sound it
    // asks for too early is dropped, not delayed.
    if (spreadLayered_ && sounds_.isLayered(name)) {
        if (waiting != nullptr) *waiting = true;
        return nullptr;
    }
    if (!inMaking) {
        unmade_.erase(unmade);
        return &(clips_[name] = sounds_.make(name));
    }
    while (!making_->step()) {
    }
    return &keepMade();
}

float SoundSystem::gainOf(const AudioSource& source) const {
    const bool allowed = sounds_.isMusic(source.clip) ? mix_.music : mix_.effects;
    return source.mute || !allowed ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
}

void SoundSystem::startVoice(const AudioSource& source, SourceVoice& voice) {
    // clip only sets this flag and never clears it, so it is cleared first; otherwise a source
    // whose clip is ready would start a new voice every frame.
    voice.waiting = false;
    if (const SoundClip* sound = clip(source.clip, &voice.waiting)) {
        voice.voice = device_->play(*sound, source.loop, gainOf(source));
    }
}

// Voices in oneShots_ are left alone, so a click that led to a new scene is heard to its end.
void SoundSystem::stopAll() {
    for (auto& [source, voice] : sources_) {
        if (voice.voice >= 0) device_->stop(voice.voice);
    }
    sources_.clear();
    animations_.clear();
}

void SoundSystem::follow(const Scene& scene) {
    if (device_ == nullptr) return;
    // A new scene brings new sources; the old scene's have ended with it.
    if (&scene != scene_) {
        stopAll();
        pressedButtons_.clear();
        scene_ = &scene;
    }

    std::set<const AudioSource*> present;
    for (const AudioSource* source : scene.componentsOfType<AudioSource>()) {
        present.insert(source);
        auto known = sources_.find(source);
        if (!isSounding(*source)) {
            if (known != sources_.end()) {
                if (known->second.voice >= 0) device_->stop(known->second.voice);
                // Dropping the entry also drops `finished`, so the source starts afresh when it
                // sounds again.
                sources_.erase(known);
            }
            continue;
        }
        if (known != sources_.end() && known->second.clip != source->clip) {
            if (known->second.voice >= 0) device_->stop(known->second.voice);
            sources_.erase(known);
            known = sources_.end();
        }
        if (known == sources_.end()) {
            SourceVoice voice{.clip = source->clip};
            startVoice(*source, voice);
            // Recorded even when no voice started, so an unknown clip or a refused voice is not
            // tried again every frame.
            sources_[source] = voice;
            continue;
        }
        SourceVoice& voice = known->second;
        if (voice.waiting) startVoice(*source, voice);
        if (voice.voice < 0) continue;
        if (!source->loop && !device_->isPlaying(voice.voice)) {
            device_->stop(voice.voice);
            // The entry stays, with voice -1, so the check above passes over it and the clip is
            // not started again.
            voice.voice = -1;
            voice.finished = true;
            continue;
        }
        device_->setGain(voice.voice, gainOf(*source));
    }
    // Sources gone from the scene are found by address alone, as the objects behind these pointers
    // may no longer exist.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.voice >= 0) device_->stop(it->second.voice);
        it = sources_.erase(it);
    }

    std::map<const Animation*, AnimationSeen> seen;
    for (const Animation* animation : scene.componentsOfType<Animation>()) {
        const auto before = animations_.find(animation);
        // An animation seen for the first time is only recorded. After that, plays going from 3 to
        // 4 sounds once, and so does 3 to 5.
        if (before != animations_.end() && animation->plays > before->second.plays) {
            if (const std::string* sound = sounds_.soundForAnimation(animation->clip)) {
                playOnce(*sound);
            }
        }
        seen[animation] = AnimationSeen{.plays = animation->plays};
    }
    animations_ = std::move(seen);

    // A button clicks the moment a finger comes down on it, as the player feels the press.
    std::set<const Button*> pressed;
    for (const Button* button : scene.componentsOfType<Button>()) {
        if (!button->pressed()) continue;
        pressed.insert(button);
        // A button held over ten frames clicks on the first only, and can click again after a
        // frame in which it is up.
        if (!pressedButtons_.contains(button) && !sounds_.buttonSound().empty()) {
            playOnce(sounds_.buttonSound());
        }
    }
    pressedButtons_ = std::move(pressed);

    // One-shots that have ended give their voices back.
    std::erase_if(oneShots_, [this](VoiceId voice) {
        if (device_->isPlaying(voice)) return false;
        device_->stop(voice);
        return true;
    });
}

void SoundSystem::playOnce(const std::string& clipName) {
    if (device_ == nullptr || !mix_.effects) return;
    if (const SoundClip* sound = clip(clipName)) {
        const VoiceId voice = device_->play(*sound, false, 1.0f);
        if (voice >= 0) oneShots_.push_back(voice);
    }
}

VoiceId SoundSystem::voiceOf(const AudioSource& source) const {
    const auto found = sources_.find(&source);
    return found == sources_.end() ? -1 : found->second.voice;
}

}  // namespace rb
