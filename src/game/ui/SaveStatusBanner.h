#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// A strip under the top counters that tells the player, for a few seconds each time it happens
// (and at the scene's start), that progress is not reaching the saved settings file: saving held
// up (a full disk: progress is kept and saved when it can be), not possible in this run (a
// read-only folder, an unusable file, the folder taken by another copy), or a deleted data folder
// made again. It then makes way for the battle's bars. It takes no taps, and shows nothing while
// saving works or for a store kept in memory by design.
class SaveStatusBanner : public engine::Component {
public:
    static constexpr float kShowSeconds = 6.f;  // of real time

    engine::Ref<engine::ui::Text> label;  // its object is the strip

    void Start() override { Show(""); }
    void Update() override;
    // The text key on show, empty when hidden.
    const std::string& ShownKey() const { return key_; }

private:
    void Show(const std::string& key);

    std::uint32_t serial_ = 0;
    bool seen_ = false;  // serial_ holds a status read
    std::string key_;
    std::string language_;
    float hideAt_ = -1.f;  // real time at which the message goes
};

// The strip on `parent` (a full-screen panel drawn over the views).
SaveStatusBanner* BuildSaveStatusBanner(engine::Transform* parent);

}  // namespace game
