#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;
struct TweenCore;

// Makes value animations, in the manner of the common mobile tween library:
//
//   Tweens::To([this] { return group->alpha(); }, [this](float a) { group->SetAlpha(a); }, 1.f, 0.2f)
//       .SetEase(Ease::Linear).SetTarget(group).OnComplete([this] { Shown(); });
//   pulse = Tweens::Scale(transform(), 1.1f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//
// Every call needs the engine's TweenSystem; without one it logs an error and returns an empty
// handle, on which every call does nothing.
class Tweens {
public:
    // Animates a float or an int through a getter and a setter; the value type is the getter's.
    // An int animates as a float and is rounded to the nearest integer (halves to even) when set.
    template <class Getter, class Setter>
        requires std::invocable<Getter&>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<std::decay_t<std::invoke_result_t<Getter&>>> endValue,
                    float duration) {
        using V = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<V, float> || std::is_same_v<V, int>, "value animations run on float or int");
        if constexpr (std::is_same_v<V, float>)
            return ToFloat(std::function<float()>(std::move(getter)), std::function<void(float)>(std::move(setter)),
                           endValue, duration);
        else
            return ToInt(std::function<int()>(std::move(getter)), std::function<void(int)>(std::move(setter)), endValue,
                         duration);
    }

    // The local scale (tied to the transform's object).
    static Tween Scale(Transform* transform, Vector3 endValue, float duration);
    static Tween Scale(Transform* transform, float uniformEndValue, float duration);
    // The world (MoveY) or local (LocalMoveY) y position; x and z are left as they are each step.
    static Tween MoveY(Transform* transform, float endY, float duration);
    static Tween LocalMoveY(Transform* transform, float endY, float duration);

    // Ends the animations of a target (see Tween::SetTarget; a game object also matches the
    // animations of its components, its transform's included). Returns how many there were.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int ActiveCount();

private:
    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
};

}  // namespace engine
