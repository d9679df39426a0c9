/*
 * Numbers objects and lets references outlast them: the lazily made life block is deleted by
 * whichever side goes last.
 */
#include "engine/scene/Object.h"

#include "engine/core/Context.h"

namespace engine {

namespace {
struct InstanceIds {
    int next = 1;
};
}  // namespace

void ReleaseLife(LifeBlock* life) {
    if (--life->refs == 0 && !life->object) delete life;
}

Object::Object() : instanceId_(Context::Current().Get<InstanceIds>().next++) {}

Object::~Object() {
    if (life_) {
        life_->object = nullptr;
        // With references left, ReleaseLife deletes the block instead.
        if (life_->refs == 0) delete life_;
    }
}

LifeBlock* Object::Life() const {
    if (!life_) life_ = new LifeBlock{const_cast<Object*>(this), 0};
    return life_;
}

}  // namespace engine
