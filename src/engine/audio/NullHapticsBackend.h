#pragma once
#include <vector>

#include "engine/audio/HapticsBackend.h"

namespace engine {

// Feels nothing and records every preset played, for tests and machines without a rumble device.
class NullHapticsBackend final : public HapticsBackend {
public:
    struct Record {
        HapticType type;
        int frame;  // Time::frameCount() at the call
    };

    void Play(HapticType type) override;

    const std::vector<Record>& records() const { return records_; }
    int Count(HapticType type) const;
    void Clear() { records_.clear(); }

private:
    std::vector<Record> records_;
};

}  // namespace engine
