// The Android runtime bridge over JNI, through SDL's access to the Java environment and the running
// activity. Compiled for Android only; other platforms use the refusing version in the engine.

#ifdef __ANDROID__

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "engine/app/AndroidBridge.h"
#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

// Throws rather than returning null, so callers use the result unchecked.
JNIEnv* Env() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) throw EngineError("Android bridge: no Java environment");
    return env;
}

/// Turns a pending Java exception into an EngineError naming the call.
void Check(JNIEnv* env, const std::string& what) {
    // The exception is cleared before throwing because most JNI calls are not allowed while one is
    // pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        throw EngineError("Android bridge: " + what + " failed");
    }
}

// Takes over a local reference and returns a global one, which outlives the current native call
// and works on other threads. The caller's JNI call runs as an argument, so its exception is still
// pending here and is checked before the result is used.
void* Global(JNIEnv* env, jobject local, const std::string& what) {
    Check(env, what);
    if (!local) throw EngineError("Android bridge: " + what + " gave nothing");
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

bool AndroidBridgeAvailable() noexcept {
    return true;
}

AndroidJavaObject AndroidJavaObject::CurrentActivity() {
    JNIEnv* env = Env();
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());  // a local reference
    return AndroidJavaObject(Global(env, activity, "currentActivity"));
}

// The signature is in JNI form, such as "()Ljava/lang/String;" for a method without arguments that
// returns a string.
AndroidJavaObject AndroidJavaObject::CallObject(const std::string& method,
                                                const std::string& signature) const {
    JNIEnv* env = Env();
    auto self = static_cast<jobject>(ref_);
    jclass cls = env->GetObjectClass(self);
    jmethodID id = env->GetMethodID(cls, method.c_str(), signature.c_str());
    env->DeleteLocalRef(cls);
    // An unknown method leaves an exception and a null id, which must not reach the call below.
    Check(env, method);
    return AndroidJavaObject(Global(env, env->CallObjectMethod(self, id), method));
}

void AndroidJavaObject::Dispose() noexcept {
    if (!ref_) return;
    // Asks SDL directly instead of through Env, which throws and would end the program from this
    // noexcept method.
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()))
        env->DeleteGlobalRef(static_cast<jobject>(ref_));
    // Makes a second Dispose do nothing.
    ref_ = nullptr;
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) : AndroidJavaObject(nullptr) {
    JNIEnv* env = Env();
    std::string path = className;
    // FindClass wants slashes: "java.lang.String" becomes "java/lang/String".
    for (char& c : path)
        if (c == '.') c = '/';
    ref_ = Global(env, env->FindClass(path.c_str()), className);
}

// Looks the field up by name and JNI signature on each call; a field holding null throws, as
// Global refuses it.
AndroidJavaObject AndroidJavaClass::GetStaticObject(const std::string& field,
                                                    const std::string& signature) const {
    JNIEnv* env = Env();
    auto cls = static_cast<jclass>(ref_);
    jfieldID id = env->GetStaticFieldID(cls, field.c_str(), signature.c_str());
    Check(env, field);
    return AndroidJavaObject(Global(env, env->GetStaticObjectField(cls, id), field));
}

std::int32_t AndroidJavaClass::CallStaticInt(const std::string& method, const std::string& signature,
                                             const AndroidJavaObject& arg0, const std::string& arg1) const {
    JNIEnv* env = Env();
    auto cls = static_cast<jclass>(ref_);
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    Check(env, method);
    jstring text = env->NewStringUTF(arg1.c_str());
    const jint result = env->CallStaticIntMethod(cls, id, static_cast<jobject>(arg0.Ref()), text);
    // Deleting a local reference is allowed with an exception pending, so the string is released
    // before Check can throw.
    env->DeleteLocalRef(text);
    // After a Java exception the result is meaningless, so this check comes before it is returned.
    Check(env, method);
    return static_cast<std::int32_t>(result);
}

}  // namespace Orrery::Engine

#endif  // __ANDROID__
