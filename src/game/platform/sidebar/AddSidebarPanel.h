#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
}  // namespace ui
}  // namespace engine

namespace game {

// The popup that invites the player to add the game to the host platform's sidebar. The
// platform's SDK is not part of this game, so the action only says so in the log.
//
// It works inside an existing UI layer (nested: it draws with that layer, moved last among its
// siblings when opened) or as a top-level layer of its own (standalone: an overlay layer with its
// own sort order and hit tester). It is set up and hidden even while inactive: every scene load
// scans for panels, inactive ones included (see InstallSceneScan). While open, the back key
// closes it and does nothing else, and with closeOnOutsideClick a tap outside it closes it too.
class AddSidebarPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelRoot;  // the own scene object when empty
    engine::Ref<engine::ui::Canvas> panelLayer;  // standalone mode only
    engine::Ref<engine::ui::CanvasGroup> panelGroup;
    engine::Ref<engine::ui::Button> addSidebarButton;
    engine::Ref<engine::ui::Button> addToSidebarButton;
    engine::Ref<engine::ui::Button> closeSidebarButton;
    static constexpr std::int32_t kDefaultSortingOrder = 300;
    std::int32_t panelSortingOrder = kDefaultSortingOrder;
    std::string panelSortingLayerName;  // empty: the layer's sorting layer is left as it is
    bool closeOnOutsideClick = false;
    // The sidebar action cannot be run here: the scene's notice says so, so the button answers.
    std::function<void()> onActionUnavailable;

    static constexpr std::int32_t kTopmostSortingOrder = 9000;

    bool IsPanelOpen() const { return isPanelOpen; }

    void OpenPanel();
    void ClosePanel();
    // Stored; applied to the panel's own layer at once when it has one, else at the next open.
    void SetSortingOrder(int order);

    void OnAddSidebarButtonClick();
    void OnAddToSidebarButtonClick();
    void OnCloseSidebarButtonClick();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Subscribes the scan that sets up and hides every panel of a freshly loaded scene, inactive
    // ones included; subscribing again replaces the earlier subscription.
    static void InstallSceneScan();
    // The scan itself; returns how many panels it found.
    static int PreInitializeAll();

    // The click sound of the audio manager, when there is one.
    static void PlayClickSound(std::string_view tag);

private:
    void EnsureInitialized(bool applyInitialHide, std::string_view caller);
    void InitializePanel();
    void SetUpOwnLayer(engine::ui::Canvas* layer);
    void BindButtons();
    void ApplyInitialHide();
    void SetOpen(bool open);
    void ShowGroup(bool visible);
    bool PointerOutside() const;

    bool isPanelOpen = false;
    bool initialized = false;
    bool initialHideApplied = false;
    bool isNestedInParentLayer = false;
    engine::Ref<engine::ui::Canvas> cachedParentLayer;
    // Activating an inactive panel to set it up runs its own creation hooks, which ask for the
    // set-up again: the nested request has nothing left to do.
    bool initializing = false;
};

}  // namespace game
