// The machine's audio output through OpenAL (the desktop's sound server, or the browser's Web
// Audio in the web build). Each clip is uploaded once as a buffer; each voice is a source.
#pragma once

#include <map>
#include <string>

#include "audio/SoundDevice.h"

namespace rb {

class OpenAlDevice : public SoundDevice {
public:
    OpenAlDevice() = default;
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool open(std::string& why) override;
    VoiceId play(const SoundClip& clip, bool loop, float gain) override;
    void setGain(VoiceId voice, float gain) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;

    // Closes the output (a recording is complete once this returns); also done on destruction.
    void close();

private:
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::map<std::string, unsigned> buffers_;
    std::map<VoiceId, unsigned> sources_;
    VoiceId nextVoice_ = 1;
};

}  // namespace rb
