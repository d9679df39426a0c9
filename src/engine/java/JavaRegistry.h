#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaCallable.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace engine::java {

// The in-process Java bridge: classes registered by their fully qualified Java names, with
// constructors, static and instance methods (overloads told apart by their parameter types) and
// fields. Calls on a proxy go to the proxy's handlers. The current activity is an object of the
// platform's own activity class (an "android.app.Activity" whose getApplicationContext() gives an
// "android.app.Application").
//
// Classes are registered before the SDKs' threads start and removed after they have stopped;
// calls may come from any thread.
class JavaRegistry final : public JavaBridge {
public:
    static constexpr std::string_view kActivityClass = "android.app.Activity";
    static constexpr std::string_view kApplicationClass = "android.app.Application";

    JavaRegistry();

    // The running engine's registry, behind JavaBridge::Current() when no other bridge is
    // installed.
    static JavaRegistry& Default();

    template <class T> class ClassBuilder;
    // Starts (or replaces) the registration of a class whose instances are C++ objects of type T
    // (a JavaInstance). Add its members through the builder.
    template <class T> ClassBuilder<T> Class(std::string name);
    bool Has(std::string_view className) const;
    bool Remove(std::string_view className);

    JavaObject NewObject(std::string_view className, std::span<const JavaValue> args) override;
    JavaValue CallStatic(std::string_view className, std::string_view method, std::span<const JavaValue> args) override;
    JavaValue Call(const JavaObject& object, std::string_view method, std::span<const JavaValue> args) override;
    JavaValue GetField(const JavaObject& object, std::string_view field) override;
    void SetField(const JavaObject& object, std::string_view field, const JavaValue& value) override;
    JavaObject CurrentActivity() override { return activity_; }

private:
    struct Field {
        JavaType type;
        std::function<JavaValue(JavaInstance&)> get;
        std::function<void(JavaInstance&, const JavaValue&)> set;
    };
    struct ClassDef {
        std::string name;
        std::vector<Callable> constructors;
        std::map<std::string, std::vector<Callable>, std::less<>> statics;
        std::map<std::string, std::vector<Callable>, std::less<>> methods;
        std::map<std::string, Field, std::less<>> fields;
    };

    ClassDef& Define(std::string name);
    // The class, or java.lang.ClassNotFoundException.
    const ClassDef& Find(std::string_view className) const;
    const ClassDef& ClassOf(const JavaObject& object, std::string_view member) const;
    // The object's field, or java.lang.NoSuchFieldException; called under the lock.
    const Field& FieldOf(const JavaObject& object, std::string_view field) const;

    mutable std::shared_mutex mutex_;
    std::map<std::string, std::unique_ptr<ClassDef>, std::less<>> classes_;
    JavaObject activity_;
};

template <class T> class JavaRegistry::ClassBuilder {
public:
    // A constructor from a factory taking bridge-typed parameters and returning shared_ptr<T>.
    template <class F> ClassBuilder& Constructor(F factory) {
        def_.constructors.push_back(MakeCallable(std::move(factory)));
        return *this;
    }
    // An instance method: a member function of T, or a function taking (T&, parameters...).
    template <class F> ClassBuilder& Method(std::string name, F method) {
        def_.methods[std::move(name)].push_back(MakeMethod<T>(method));
        return *this;
    }
    template <class F> ClassBuilder& Static(std::string name, F function) {
        def_.statics[std::move(name)].push_back(MakeCallable(std::move(function)));
        return *this;
    }
    // A field backed by a data member of T.
    template <class M> ClassBuilder& Field(std::string name, M T::*member) {
        JavaRegistry::Field f;
        f.type = JavaTypeOf<M>();
        f.get = [member](JavaInstance& self) { return JavaValue(dynamic_cast<T&>(self).*member); };
        f.set = [member](JavaInstance& self, const JavaValue& v) { dynamic_cast<T&>(self).*member = FromValue<M>(v); };
        def_.fields[std::move(name)] = std::move(f);
        return *this;
    }

private:
    friend class JavaRegistry;
    ClassBuilder(ClassDef& def, std::unique_lock<std::shared_mutex> lock) : def_(def), lock_(std::move(lock)) {}
    ClassDef& def_;
    std::unique_lock<std::shared_mutex> lock_;  // held while the class is being described
};

template <class T> JavaRegistry::ClassBuilder<T> JavaRegistry::Class(std::string name) {
    std::unique_lock lock(mutex_);
    ClassDef& def = Define(std::move(name));
    return ClassBuilder<T>(def, std::move(lock));
}

}  // namespace engine::java
