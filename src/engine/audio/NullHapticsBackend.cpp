/*
 * Logs each haptic preset with the frame it was played in, and counts the log entries of one
 * preset on request.
 */
#include "engine/audio/NullHapticsBackend.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

void NullHapticsBackend::Play(HapticType type) { records_.push_back({type, Time::frameCount()}); }

int NullHapticsBackend::Count(HapticType type) const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [type](const Record& r) { return r.type == type; }));
}

}  // namespace engine
