/*
 * Passes an object's own rule failures to the shared ContentProblems, counting each report, even
 * one whose line is already held.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ContentProblems.h"
#include "engine/content/JsonPointer.h"

namespace Orrery::Engine {

void ContentCheck::Error(std::string_view message) {
    problems_.Add(file_, pointer_, message);
    ++count_;
}

void ContentCheck::FieldError(std::string_view field, std::string_view message) {
    JsonPointer pointer;
    pointer.Push(field);
    // The root pointer "/" is dropped, or the joined pointer would start with two slashes.
    const std::string fieldPointer =
        (pointer_ == "/" ? std::string() : std::string(pointer_)) + pointer.Text();
    problems_.Add(file_, fieldPointer, message);
    ++count_;
}

}  // namespace Orrery::Engine
