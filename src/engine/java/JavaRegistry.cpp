#include "engine/java/JavaRegistry.h"

#include "engine/core/Context.h"
#include "engine/java/JavaProxy.h"

namespace engine::java {

namespace {

// The platform's own objects: the activity the game runs in and its application context.
class PlatformApplication final : public JavaInstance {
public:
    PlatformApplication() : JavaInstance(std::string(JavaRegistry::kApplicationClass), {"android.content.Context"}) {}
};

class PlatformActivity final : public JavaInstance {
public:
    PlatformActivity()
        : JavaInstance(std::string(JavaRegistry::kActivityClass), {"android.content.Context"}),
          application_(std::make_shared<PlatformApplication>()) {}
    JavaObject getApplicationContext() const { return application_; }

private:
    // Created once with the activity, so repeated calls to getApplicationContext() give the same
    // application object.
    JavaObject application_;
};

}  // namespace

JavaRegistry::JavaRegistry() {
    // The builder returned by Class() holds the exclusive lock until it is destroyed, here at the
    // end of the statement. Keeping it in a named variable would make the next Class() call on
    // this thread block on its own lock.
    Class<PlatformActivity>(std::string(kActivityClass)).Method("getApplicationContext", &PlatformActivity::getApplicationContext);
    Class<PlatformApplication>(std::string(kApplicationClass));
    // The activity is made directly, not through NewObject: neither platform class registers a
    // constructor, so asking the bridge for a new one raises NoSuchMethodError.
    activity_ = JavaObject(std::make_shared<PlatformActivity>());
}

JavaRegistry& JavaRegistry::Default() { return Context::Current().Get<JavaRegistry>(); }

// The caller must hold the exclusive lock, as Class() does. Defining a name again destroys the
// earlier definition with all its members, so nothing is merged.
JavaRegistry::ClassDef& JavaRegistry::Define(std::string name) {
    auto def = std::make_unique<ClassDef>();
    def->name = name;
    // The definition lives on the heap, so this reference stays valid when the pointer moves into
    // the map and when other classes are added later.
    ClassDef& ref = *def;
    classes_[std::move(name)] = std::move(def);
    return ref;
}

bool JavaRegistry::Has(std::string_view className) const {
    std::shared_lock lock(mutex_);
    return classes_.find(className) != classes_.end();
}

bool JavaRegistry::Remove(std::string_view className) {
    std::unique_lock lock(mutex_);
    auto it = classes_.find(className);
    if (it == classes_.end()) return false;
    classes_.erase(it);
    return true;
}

// Takes no lock itself: the caller holds it, and must keep holding it while reading the returned
// definition. Locking here again would be a second lock of a non-recursive mutex by the same
// thread.
const JavaRegistry::ClassDef& JavaRegistry::Find(std::string_view className) const {
    auto it = classes_.find(className);
    if (it == classes_.end()) throw JavaException(std::string(kClassNotFound), std::string(className));
    return *it->second;
}

const JavaRegistry::ClassDef& JavaRegistry::ClassOf(const JavaObject& object, std::string_view member) const {
    if (object.IsNull())
        throw JavaException(std::string(kNullPointer), "attempt to use '" + std::string(member) + "' on a null object");
    // Only the object's own class name is looked up, not its supertypes, so a method registered
    // under a base type has to be registered again for the derived class.
    auto it = classes_.find(object.ClassName());
    // An object whose class was removed (its SDK has shut down) is as good as gone.
    if (it == classes_.end()) throw JavaException("java.lang.NoClassDefFoundError", object.ClassName());
    return *it->second;
}

// The lock covers the lookup only: the member runs outside it, so that it may call the bridge in
// turn (classes are not removed while their SDK runs, which keeps the found member alive).
JavaObject JavaRegistry::NewObject(std::string_view className, std::span<const JavaValue> args) {
    const Callable* ctor = nullptr;
    {
        std::shared_lock lock(mutex_);
        const ClassDef& def = Find(className);
        // Overloads are tried in the order they were registered and the first that accepts the
        // arguments wins, so a narrower overload belongs before a wider one.
        ctor = FindOverload(def.constructors, args);
        if (!ctor)
            throw JavaException(std::string(kNoSuchMethod),
                                "no constructor " + DescribeCall("<init>", args) + " in " + def.name);
    }
    return FromValue<JavaObject>(ctor->fn(nullptr, args));
}

JavaValue JavaRegistry::CallStatic(std::string_view className, std::string_view method, std::span<const JavaValue> args) {
    const Callable* fn = nullptr;
    {
        std::shared_lock lock(mutex_);
        const ClassDef& def = Find(className);
        auto it = def.statics.find(method);
        // An unknown name and a known name with unsuitable arguments both leave fn null, and so
        // end in the same error.
        if (it != def.statics.end()) fn = FindOverload(it->second, args);
        if (!fn)
            throw JavaException(std::string(kNoSuchMethod),
                                "no static method " + DescribeCall(method, args) + " in " + def.name);
    }
    return fn->fn(nullptr, args);
}

JavaValue JavaRegistry::Call(const JavaObject& object, std::string_view method, std::span<const JavaValue> args) {
    // Proxies are handled before any lookup, so their interface name need not be registered, and
    // the handler runs without the registry's lock.
    if (auto proxy = object.As<JavaProxy>()) return proxy->Invoke(method, args);
    const Callable* fn = nullptr;
    {
        std::shared_lock lock(mutex_);
        const ClassDef& def = ClassOf(object, method);
        auto it = def.methods.find(method);
        if (it != def.methods.end()) fn = FindOverload(it->second, args);
        if (!fn)
            throw JavaException(std::string(kNoSuchMethod), "no method " + DescribeCall(method, args) + " in " + def.name);
    }
    return fn->fn(object.instance().get(), args);
}

// Proxies get no special treatment here: a field access on one is looked up by its interface name
// like any other class.
const JavaRegistry::Field& JavaRegistry::FieldOf(const JavaObject& object, std::string_view field) const {
    const ClassDef& def = ClassOf(object, field);
    auto it = def.fields.find(field);
    if (it == def.fields.end())
        throw JavaException(std::string(kNoSuchField), "no field " + std::string(field) + " in " + def.name);
    return it->second;
}

JavaValue JavaRegistry::GetField(const JavaObject& object, std::string_view field) {
    const Field* f = nullptr;
    {
        std::shared_lock lock(mutex_);
        // Map elements keep their address when others are inserted, so the pointer outlives the
        // lock for as long as the class stays registered.
        f = &FieldOf(object, field);
    }
    return f->get(*object.instance());
}

void JavaRegistry::SetField(const JavaObject& object, std::string_view field, const JavaValue& value) {
    const Field* f = nullptr;
    {
        std::shared_lock lock(mutex_);
        f = &FieldOf(object, field);
        // Checked before the setter runs, so a value of the wrong type raises an error naming the
        // field and both types, and the object is left unchanged.
        if (!Accepts(f->type, value))
            throw JavaException(std::string(kIllegalArgument), "field " + std::string(field) + " of " +
                                                                   std::string(object.ClassName()) + " is " +
                                                                   std::string(JavaTypeName(f->type)) + ", not " +
                                                                   value.Describe());
    }
    f->set(*object.instance(), value);
}

}  // namespace engine::java
