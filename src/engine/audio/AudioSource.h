#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class AudioBackend;

// A sound source on a scene object, heard through the installed AudioBackend. It plays one clip
// (known by name) at a time: Play starts it again from the beginning. Disabling the component or
// deactivating its object stops it. A source still sounding when another backend is installed
// (the music a scene starts before the window opens its sound device) goes on in the new one.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    std::string clip;
    bool loop = false;         // read by Play
    bool playOnAwake = false;  // play whenever the source is enabled (background music)

    float volume() const { return volume_; }
    // Clamped to 0..1; a playing clip follows at once.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    // A muted source keeps its volume but is heard at 0.
    void SetMute(bool mute);

    void Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    // The sources still sounding on `from`, started again from the beginning on `to` (what
    // AudioBackend::Install does when it replaces a backend).
    static void MoveSounding(const AudioBackend& from, AudioBackend& to);

private:
    float HeardVolume() const { return mute_ ? 0.f : volume_; }
    void Forget();

    float volume_ = 1.f;
    bool mute_ = false;
    bool started_ = false;  // a Play not followed by Stop
    // What the last Play started, whatever the public fields say since.
    std::string playingClip_;
    bool playingLoop_ = false;
};

}  // namespace engine
