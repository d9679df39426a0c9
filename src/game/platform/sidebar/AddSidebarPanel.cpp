/*
 * Sets up, opens and closes the sidebar panel, which is drawn either inside a parent's Canvas or
 * on one of its own. Lifecycle events, the scan after a scene load and requests to open or close
 * go through EnsureInitialized, so the layer and buttons are ready whichever comes first. Opening
 * and closing keep three things in step: the root's active state, isPanelOpen with its hold on
 * Escape, and the CanvasGroup's visibility. While the panel is open, Update watches for Escape and
 * for presses outside it.
 */
#include "game/platform/sidebar/AddSidebarPanel.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/AudioManager.h"
#include "game/text/LangLabel.h"

namespace game {

namespace {

using engine::Debug;
using engine::ui::Canvas;

// The running engine's scan after every scene load.
struct SceneScan {
    // Stays 0 until InstallSceneScan has registered its listener.
    int token = 0;
};

// The nearest UI layer above `go`, inactive ones included; the object's own layer is not looked at.
Canvas* ParentLayer(engine::GameObject* go) {
    // The search starts at the parent because GetComponentInParent also looks at the object it is
    // called on; the panel's own Canvas would otherwise make it count as nested.
    engine::Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

template <class T>
T* GetOrAdd(engine::GameObject* go) {
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
}

}  // namespace

void AddSidebarPanel::Awake() { EnsureInitialized(false, "Awake"); }
void AddSidebarPanel::OnEnable() {
    EnsureInitialized(false, "OnEnable");
    // Takes back the key that OnDisable released, for a panel switched off and on again while
    // open.
    if (isPanelOpen) engine::Input::HoldKey(engine::KeyCode::Escape, this);
}
void AddSidebarPanel::Start() { EnsureInitialized(true, "Start"); }
// A panel switched off or gone leaves the back key to the game.
void AddSidebarPanel::OnDisable() { engine::Input::ReleaseKey(engine::KeyCode::Escape, this); }
void AddSidebarPanel::OnDestroy() { engine::Input::ReleaseKey(engine::KeyCode::Escape, this); }

void AddSidebarPanel::EnsureInitialized(bool applyInitialHide, std::string_view caller) {
    // Switching objects on below can run Awake and OnEnable, which call back into this method; the
    // flag turns those inner calls away.
    if (initializing) return;
    if (initialized) {
        // The initial hide happens once. When the scene scan has already applied it, a Start that
        // runs after OpenPanel activates the object leaves the open panel alone.
        if (applyInitialHide && !initialHideApplied) ApplyInitialHide();
        return;
    }
    initializing = true;
    if (!panelRoot) panelRoot = gameObject();
    engine::GameObject* self = gameObject();
    engine::GameObject* root = panelRoot.get();
    // The active states are remembered so that objects switched on just for the setup are switched
    // off again after it, even when the setup throws.
    const bool selfWasActive = self->activeSelf();
    const bool rootWasActive = root->activeSelf();
    if (!selfWasActive) self->SetActive(true);
    if (!rootWasActive && root != self) root->SetActive(true);
    try {
        InitializePanel();
        BindButtons();
    } catch (const std::exception& e) {
        Debug::LogError("[AddSidebarPanel] 初始化失败（{}）: {}", caller, e.what());
    }
    if (!rootWasActive && root) root->SetActive(false);
    if (!selfWasActive) self->SetActive(false);
    Debug::Log("[AddSidebarPanel] 初始化完成（{}）：{}模式", caller, isNestedInParentLayer ? "嵌套" : "独立");
    initialized = true;
    initializing = false;
    if (applyInitialHide) ApplyInitialHide();
}

void AddSidebarPanel::InitializePanel() {
    if (!panelRoot) {
        Debug::LogError("[AddSidebarPanel] InitializePanel: panelRoot为空！");
        return;
    }
    engine::GameObject* root = panelRoot.get();
    Canvas* parentLayer = ParentLayer(root);
    isNestedInParentLayer = parentLayer != nullptr;
    if (isNestedInParentLayer) {
        cachedParentLayer = parentLayer;
        // A layer of its own left on a nested panel would draw it over the whole interface.
        Canvas* own = root->GetComponent<Canvas>();
        // A Canvas is removed only if it is an overlay that overrides sorting, or if its order
        // reaches kTopmostSortingOrder; any other Canvas on the root stays.
        if (own && ((own->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay && own->overrideSorting) ||
                    own->sortingOrder >= kTopmostSortingOrder)) {
            // Logged before the Canvas is destroyed, as its sorting order is read from it.
            Debug::LogWarning("[AddSidebarPanel] 嵌套面板自带的顶层 Canvas（排序 {}）已移除，面板随父界面绘制",
                              own->sortingOrder);
            if (auto* raycaster = root->GetComponent<engine::ui::GraphicRaycaster>()) engine::DestroyImmediate(raycaster);
            engine::DestroyImmediate(own);
        }
        panelLayer = nullptr;
    } else {
        cachedParentLayer = root->GetComponent<Canvas>();
        // An assigned panelLayer wins, then a Canvas already on the root; a new one is added only
        // when both are missing.
        Canvas* layer = panelLayer ? panelLayer.get() : cachedParentLayer ? cachedParentLayer.get() : root->AddComponent<Canvas>();
        panelLayer = layer;
        cachedParentLayer = layer;
        SetUpOwnLayer(layer);
    }
    if (!panelGroup) panelGroup = GetOrAdd<engine::ui::CanvasGroup>(root);
}

// Runs at setup and again at each opening of a panel that is not nested, so changes made directly
// to the Canvas in between are overwritten from the panel's fields.
void AddSidebarPanel::SetUpOwnLayer(Canvas* layer) {
    layer->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
    layer->overrideSorting = true;
    layer->sortingOrder = panelSortingOrder;
    if (!panelSortingLayerName.empty()) {
        try {
            layer->SetSortingLayerName(panelSortingLayerName);
        } catch (const std::exception& e) {
            // A sorting layer that cannot be set costs only that setting; the raycaster below is
            // still added.
            Debug::LogWarning("[AddSidebarPanel] 设置SortingLayer失败: {}", e.what());
        }
    }
    GetOrAdd<engine::ui::GraphicRaycaster>(panelRoot.get());
}

void AddSidebarPanel::BindButtons() {
    struct Binding {
        engine::ui::Button* button;
        void (AddSidebarPanel::*handler)();
        const char* field;
    };
    const Binding bindings[] = {
        {addSidebarButton.get(), &AddSidebarPanel::OnAddSidebarButtonClick, "addSidebarButton"},
        {addToSidebarButton.get(), &AddSidebarPanel::OnAddToSidebarButtonClick, "addToSidebarButton"},
        {closeSidebarButton.get(), &AddSidebarPanel::OnCloseSidebarButtonClick, "closeSidebarButton"},
    };
    for (const Binding& b : bindings) {
        if (!b.button) {
            Debug::LogWarning("[AddSidebarPanel] {} 未设置，该按钮不会响应", b.field);
            continue;
        }
        // Existing listeners are dropped so that a click runs the handler once; code that wants
        // its own listener on these buttons must add it after the panel's setup.
        b.button->onClick.RemoveAllListeners();
        b.button->onClick.AddListener(this, b.handler);
    }
}

// ClosePanel would not do here, because it returns early on a panel that is not marked open.
void AddSidebarPanel::ApplyInitialHide() {
    initialHideApplied = true;
    if (!panelRoot) return;
    panelRoot->SetActive(false);
    SetOpen(false);
    ShowGroup(false);
    Debug::Log("[AddSidebarPanel] 初始隐藏完成");
}

// While open the panel holds the back key: whatever else reads it (the exit dialog of the start
// screen and of home) reads no press, and the press that closes the panel stays the panel's to
// the end of its frame.
void AddSidebarPanel::SetOpen(bool open) {
    isPanelOpen = open;
    if (open)
        engine::Input::HoldKey(engine::KeyCode::Escape, this);
    else
        engine::Input::ReleaseKey(engine::KeyCode::Escape, this);
}

void AddSidebarPanel::ShowGroup(bool visible) {
    if (panelGroup) panelGroup->SetVisible(visible);
}

// Calling this on an open panel is allowed: it moves the panel to the front again and refreshes
// its labels.
void AddSidebarPanel::OpenPanel() {
    Debug::Log("[AddSidebarPanel] OpenPanel");
    EnsureInitialized(false, "OpenPanel");
    if (!panelRoot) {
        Debug::LogError("[AddSidebarPanel] OpenPanel失败：panelRoot未设置");
        return;
    }
    engine::GameObject* root = panelRoot.get();
    if (!root->activeSelf()) root->SetActive(true);
    if (!isNestedInParentLayer) {
        // Replaces a layer that has gone since the setup, reusing a Canvas found on the root.
        if (!panelLayer) panelLayer = GetOrAdd<Canvas>(root);
        SetUpOwnLayer(panelLayer.get());
    }
    root->transform()->SetAsLastSibling();
    // Its labels show the current language, whatever it was when the scene was built.
    RefreshLangLabels(root->transform());
    SetOpen(true);
    ShowGroup(true);
}

void AddSidebarPanel::ClosePanel() {
    EnsureInitialized(false, "ClosePanel");
    if (!panelRoot) {
        Debug::LogError("[AddSidebarPanel] panelRoot未设置，无法关闭面板");
        return;
    }
    if (!isPanelOpen) return;
    panelRoot->SetActive(false);
    SetOpen(false);
    ShowGroup(false);
    Debug::Log("[AddSidebarPanel] AddSidebarPanel面板已关闭");
}

// The order is kept for the next SetUpOwnLayer as well as applied now; a nested panel has no
// layer, so for it only the number is stored.
void AddSidebarPanel::SetSortingOrder(int order) {
    panelSortingOrder = order;
    if (panelLayer) panelLayer->sortingOrder = order;
}

void AddSidebarPanel::Update() {
    if (!isPanelOpen) return;
    if (engine::Input::HeldKeyDown(engine::KeyCode::Escape, this)) ClosePanel();
    // isPanelOpen is read again because Escape may have closed the panel just above; an outside
    // press in the same frame then does nothing more.
    if (isPanelOpen && closeOnOutsideClick && engine::Input::GetMouseButtonDown(0) && PointerOutside()) ClosePanel();
}

// Without a rectangle, or when the point cannot be converted, the answer is false and the panel
// stays open.
bool AddSidebarPanel::PointerOutside() const {
    const auto* rect = panelRoot ? engine::ui::RectTransform::Of(panelRoot.get()) : nullptr;
    engine::Vector2 local;
    if (!rect || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     rect, engine::Input::mousePosition(), local))
        return false;
    const engine::Rect r = rect->rect();
    // The lower edges belong to the panel and the upper ones do not: with x from -100 to 100, a
    // press at -100 is inside and one at 100 is outside.
    return !(local.x >= r.XMin() && local.x < r.XMax() && local.y >= r.YMin() && local.y < r.YMax());
}

void AddSidebarPanel::PlayClickSound(std::string_view tag) {
    AudioManager* audio = AudioManager::instance;
    if (!audio || !audio->btnClickSfx) return;
    try {
        audio->btnClickSfx->Play();
    } catch (const std::exception& e) {
        // A failed sound is only logged, so the button's action still follows.
        Debug::Log("{} 播放点击音效失败: {}", tag, e.what());
    }
}

void AddSidebarPanel::OnAddSidebarButtonClick() {
    PlayClickSound("[AddSidebarPanel]");
    OpenPanel();
}

// Adds nothing to a sidebar: it reports through onActionUnavailable, if set, and leaves the panel
// open.
void AddSidebarPanel::OnAddToSidebarButtonClick() {
    PlayClickSound("[AddSidebarPanel]");
    Debug::Log("[AddSidebarPanel] SDK 已移除，侧边栏功能暂不可用");
    if (onActionUnavailable) onActionUnavailable();
}

void AddSidebarPanel::OnCloseSidebarButtonClick() {
    PlayClickSound("[AddSidebarPanel]");
    ClosePanel();
}

int AddSidebarPanel::PreInitializeAll() {
    // Passing true includes inactive panels, which get no Awake of their own until something
    // activates them.
    const std::vector<AddSidebarPanel*> panels = engine::FindObjectsOfType<AddSidebarPanel>(true);
    for (AddSidebarPanel* panel : panels) panel->EnsureInitialized(true, "SceneLoaded");
    Debug::Log("[AddSidebarPanel] 场景加载后预初始化 {} 个面板", panels.size());
    return static_cast<int>(panels.size());
}

void AddSidebarPanel::InstallSceneScan() {
    int& token = engine::Context::Current().Get<SceneScan>().token;
    // Removes the earlier listener, so installing twice still gives one scan per scene load.
    if (token) engine::SceneManager::RemoveSceneLoaded(token);
    token = engine::SceneManager::AddSceneLoaded([](engine::Scene&) { PreInitializeAll(); });
}

}  // namespace game
