#pragma once
// A ReadContext for field reader tests: keeps the JSON pointer and records every error as
// "/json/pointer: message". References and assets are outside what such tests read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Orrery::Testing {

class RecordingReadContext final : public Engine::ReadContext {
  public:
    /// Every error so far, in order, as "/json/pointer: message" (the pointer is "" at the top).
    const std::vector<std::string>& Errors() const noexcept { return errors_; }

    void Error(std::string_view message) override {
        std::string pointer;
        for (const std::string& part : path_)
            pointer += "/" + part;
        errors_.push_back(pointer + ": " + std::string(message));
    }
    void Push(std::string_view key) override { path_.emplace_back(key); }
    void Push(std::size_t index) override { path_.push_back(std::to_string(index)); }
    void Pop() override {
        ASSERT_FALSE(path_.empty()) << "Pop without Push";
        path_.pop_back();
    }
    void Reference(const nlohmann::json&, const Engine::TypeInfo&, void (*)(void*, Engine::Object*),
                   void*) override {
        ADD_FAILURE() << "unexpected reference";
    }
    Engine::Object* Asset(const nlohmann::json&, const Engine::TypeInfo&) override {
        ADD_FAILURE() << "unexpected asset";
        return nullptr;
    }
    /// The depth of the JSON pointer; 0 once a reader has popped everything it pushed.
    std::size_t Depth() const noexcept { return path_.size(); }

  private:
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
};

}  // namespace Orrery::Testing
