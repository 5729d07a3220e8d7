/*
 * Implements the bridge for platforms other than Android: the availability query answers false,
 * and opening a class or calling into Java throws an EngineError naming what was asked for. The
 * body is compiled out under __ANDROID__, so its definitions cannot clash with the JNI ones.
 */
#include "engine/app/AndroidBridge.h"

#include "engine/core/Errors.h"

// The Android build supplies the JNI implementation (src/backends/sdl/AndroidBridgeJni.cpp); every
// other platform gets these refusals.
#ifndef __ANDROID__

namespace Orrery::Engine {

namespace {
// Being noreturn, it lets callers that declare a result end without a return statement.
[[noreturn]] void NotAvailable(const std::string& what) {
    throw EngineError("Android bridge: " + what + ": not available on this platform");
}
}  // namespace

bool AndroidBridgeAvailable() noexcept {
    return false;
}

AndroidJavaObject AndroidJavaObject::CurrentActivity() {
    NotAvailable("currentActivity");
}

AndroidJavaObject AndroidJavaObject::CallObject(const std::string& method, const std::string&) const {
    NotAvailable(method);
}

void AndroidJavaObject::Dispose() noexcept {
    ref_ = nullptr;
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) : AndroidJavaObject(nullptr) {
    NotAvailable(className);
}

AndroidJavaObject AndroidJavaClass::GetStaticObject(const std::string& field, const std::string&) const {
    NotAvailable(field);
}

std::int32_t AndroidJavaClass::CallStaticInt(const std::string& method, const std::string&,
                                             const AndroidJavaObject&, const std::string&) const {
    NotAvailable(method);
}

}  // namespace Orrery::Engine

#endif
