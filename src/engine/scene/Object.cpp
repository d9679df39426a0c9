/*
 * Gives objects their ids and a life block made on first request; whichever goes last, the object
 * or its final ref, deletes it.
 */
#include "engine/scene/Object.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

void ReleaseLife(LifeBlock* life) {
    if (--life->refs == 0 && !life->object) delete life;
}

Object::Object() : instanceId_(g_nextInstanceId++) {}

Object::~Object() {
    if (life_) {
        life_->object = nullptr;
        if (life_->refs == 0) delete life_;
    }
}

LifeBlock* Object::Life() const {
    if (!life_) life_ = new LifeBlock{const_cast<Object*>(this), 0};
    return life_;
}

}  // namespace engine
