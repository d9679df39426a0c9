#pragma once
#include <map>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace desktop {

// The sound device through SDL_mixer, with every synthesised clip loaded. Without a device (no
// sound card, a driver that fails) it stays closed and every call is a quiet no-op, so the game
// runs the same, only silently. Frame-thread only.
class MixerDevice {
public:
    MixerDevice() = default;
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // Opens the device and loads the clips (synthesised once per process); false, with a
    // warning, when there is no device.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    const std::string& driver() const { return driver_; }

    // Whether a clip of that name exists (known without a device too).
    static bool HasClip(std::string_view name);

    // Starts the clip on `channel`, halting what played there (-1: any free channel). Returns the
    // channel, or -1 when nothing plays (no device, unknown clip, no free channel).
    int Play(std::string_view clip, float volume, bool loop, int channel = -1);
    void Stop(int channel);
    void SetVolume(int channel, float volume);
    bool IsPlaying(int channel) const;
    // Pauses or resumes every channel (application paused).
    void Suspend(bool suspended);
    // Doubles the number of mixer channels (up to a limit) when all are busy.
    void GrowChannels();
    int channels() const { return channelCount_; }

private:
    bool open_ = false;
    bool audioStarted_ = false;
    std::string driver_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    int channelCount_ = 0;
};

}  // namespace desktop
