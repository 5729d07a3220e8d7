#pragma once
// A small bridge into the Android runtime: Java classes and objects reached through JNI. Built for
// Android it talks to the running activity; on every other platform constructing a handle fails with
// "not available on this platform".

#include <cstdint>
#include <memory>
#include <string>

namespace Orrery::Engine {

class AndroidJavaObject {
  public:
    /// A Java object reference (owned; released by Dispose or the destructor).
    explicit AndroidJavaObject(void* globalRef) noexcept : ref_(globalRef) {}
    AndroidJavaObject(AndroidJavaObject&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
    AndroidJavaObject& operator=(AndroidJavaObject&&) = delete;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    virtual ~AndroidJavaObject() { Dispose(); }

    /// The running activity (the engine's player activity).
    static AndroidJavaObject CurrentActivity();
    /// Calls an instance method without arguments that returns an object.
    AndroidJavaObject CallObject(const std::string& method, const std::string& signature) const;
    /// Releases the reference now. Idempotent.
    void Dispose() noexcept;
    void* Ref() const noexcept { return ref_; }

  protected:
    void* ref_;
};

class AndroidJavaClass : public AndroidJavaObject {
  public:
    /// Opens a class by its Java name ("android.provider.Settings$System"). Fails off Android.
    explicit AndroidJavaClass(const std::string& className);
    /// Reads a static object field.
    AndroidJavaObject GetStaticObject(const std::string& field, const std::string& signature) const;
    /// Calls a static int method taking (object, string).
    std::int32_t CallStaticInt(const std::string& method, const std::string& signature,
                               const AndroidJavaObject& arg0, const std::string& arg1) const;
};

/// True when the bridge can be used on this platform.
bool AndroidBridgeAvailable() noexcept;

}  // namespace Orrery::Engine
