#include "client/sdl_audio.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/log.h"

namespace bv::client {
namespace {

constexpr const char* kDriverSaid = "Sound driver: ";
// What the driver prints is read back up to this much; the rest is of no use to anybody.
constexpr size_t kDriverTextMax = 16 * 1024;

// ALSA prints its own complaints to stderr when there is no sound card ("ALSA lib
// confmisc.c:767:(parse_card) cannot find card '0'", a dozen lines). They go to the log
// file instead; the player hears of it in one line from the client.
class DriverChatterToLog {
public:
    DriverChatterToLog() {
        std::fflush(stderr);
        sink_ = std::tmpfile();
        saved_ = sink_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(sink_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~DriverChatterToLog() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        if (!sink_) return;
        std::rewind(sink_);
        std::string text(kDriverTextMax, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), sink_));
        std::fclose(sink_);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) Log::Info(kDriverSaid + OutsideText(text.substr(start, end - start)));
            start = end + 1;
        }
    }
    DriverChatterToLog(const DriverChatterToLog&) = delete;
    DriverChatterToLog& operator=(const DriverChatterToLog&) = delete;

private:
    std::FILE* sink_ = nullptr;
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    DriverChatterToLog chatter;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = a.get();
    SDL_AudioSpec have{};
    // The rate may differ; the mixer resamples to whatever the device runs at.
    a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (a->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    a->mixer_ = std::make_unique<Mixer>(have.freq);
    SDL_PauseAudioDevice(a->device_, 0);
    return a;
}

SdlAudio::~SdlAudio() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    a->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace bv::client
