#include "audio/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rb {
namespace {

// A browser or a sound server may refuse more sources than this; the game needs few (the
// music, the crying and a couple of one-shots), so a voice beyond it is simply not heard.
constexpr std::size_t kMaxVoices = 32;

// Opens the default output. On the desktop the sound libraries print their own complaints
// while OpenAL tries each sound system in turn; those are kept off standard error, as the
// game says in one line when there is no sound.
ALCdevice* openDefaultDevice() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    const int saved = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return device;
#endif
}

ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

OpenAlDevice::~OpenAlDevice() { close(); }

bool OpenAlDevice::open(std::string& why) {
    ALCdevice* device = openDefaultDevice();
    if (device == nullptr) {
        why = "no audio output could be opened";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the audio output refused a mixing context";
        return false;
    }
    device_ = device;
    context_ = context;
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

void OpenAlDevice::close() {
    if (device_ == nullptr) return;
    for (const auto& [voice, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    sources_.clear();
    for (const auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
    context_ = nullptr;
    device_ = nullptr;
}

VoiceId OpenAlDevice::play(const SoundClip& clip, bool loop, float gain) {
    if (device_ == nullptr || clip.samples.empty() || sources_.size() >= kMaxVoices) return -1;
    auto buffer = buffers_.find(clip.name);
    if (buffer == buffers_.end()) {
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(clip.samples[0])),
                     clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return -1;
        }
        buffer = buffers_.emplace(clip.name, id).first;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->second));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Every sound is heard as if at the listener: the game's sound is not placed in the world.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
    const VoiceId voice = nextVoice_++;
    sources_[voice] = source;
    return voice;
}

void OpenAlDevice::setGain(VoiceId voice, float gain) {
    const auto found = sources_.find(voice);
    if (found != sources_.end()) alSourcef(found->second, AL_GAIN, gain);
}

void OpenAlDevice::stop(VoiceId voice) {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return;
    alSourceStop(found->second);
    alDeleteSources(1, &found->second);
    sources_.erase(found);
}

bool OpenAlDevice::isPlaying(VoiceId voice) const {
    const auto found = sources_.find(voice);
    if (found == sources_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(found->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace rb
