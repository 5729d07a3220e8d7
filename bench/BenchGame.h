#pragma once
// The shipped game in play on the headless backend with a number of balls rolling in its arena
// (GameArena), in a save folder of its own, made with it and removed after it: the set-up of the
// benchmarks that time the game's frames.

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "backends/headless/HeadlessDevices.h"
#include "common/GameArena.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace Orrery::Bench {

class BenchGame {
  public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    explicit BenchGame(int balls) {
        saves_ = (std::filesystem::temp_directory_path() / "orrery-bench-XXXXXX").string();
        if (!::mkdtemp(saves_.data())) {
            saves_.clear();
            return;
        }
        Engine::Log::SetStderrEnabled(false);
        Headless::HeadlessDevices devices = Headless::MakeDevices();
        platform_ = &devices.platform;
        app_ = std::make_unique<Engine::App>(std::move(devices.devices));
        arena_ = std::make_unique<Testing::GameArena>(*app_, saves_, balls);
    }
    ~BenchGame() {
        if (app_) app_->Stop();
        arena_.reset();
        app_.reset();
        if (!saves_.empty()) std::filesystem::remove_all(saves_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    /// False when no save folder could be made (and nothing runs).
    bool Ok() const noexcept { return app_ != nullptr; }
    Engine::App& App() { return *app_; }
    Testing::GameArena& Arena() { return *arena_; }

    /// Plays one frame; its wall-clock milliseconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        platform_->Advance(FrameSeconds);
        app_->Frame(FrameSeconds);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

  private:
    std::string saves_;
    Headless::HeadlessPlatform* platform_ = nullptr;
    std::unique_ptr<Engine::App> app_;
    std::unique_ptr<Testing::GameArena> arena_;
};

}  // namespace Orrery::Bench
