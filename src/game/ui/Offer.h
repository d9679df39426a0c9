#pragma once
#include <cstdint>

namespace game {

// One offer a view puts to the player: a revive, a battle's result to claim, a chest, the
// store's free gems. It opens when the view starts waiting for the player's choice and closes
// with the first choice that acts on it, so a second tap on a view that is still fading out acts
// on nothing. A rewarded video belongs to the offer it was asked for: its reward pays only while
// that same offer is open, never after the player has moved on (gave up, claimed, left).
class Offer {
public:
    // A new offer; a video asked for before belongs to the old one.
    void Open() {
        ++serial_;
        open_ = true;
    }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    // The choice that settles the offer: true the first time only.
    bool Take() {
        if (!open_) return false;
        open_ = false;
        return true;
    }

    // A rewarded video has been asked for, now, in this offer (nothing while it is closed).
    void VideoAsked() {
        if (open_) videoFor_ = serial_;
    }
    // A video's reward has arrived: true when the video was asked for in this offer and the
    // offer is still open. The video is used up; the offer stays open (the caller closes it when
    // the reward settles the offer).
    bool TakeVideoReward() {
        if (!open_ || videoFor_ != serial_) return false;
        videoFor_ = 0;
        return true;
    }

private:
    std::uint64_t serial_ = 0;    // the current offer's number; 0 names none
    std::uint64_t videoFor_ = 0;  // the offer a video was last asked for in
    bool open_ = false;
};

}  // namespace game
