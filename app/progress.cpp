/*
 * Keeps one status line on standard error while long work runs. An enabled Progress on a terminal,
 * with no other instance running, registers in gRunning and starts a thread. After an initial
 * delay, that thread redraws the ProgressStage text and the elapsed seconds every 250 ms. stop,
 * reached from the destructor, ProgressEnd or Fail, joins the thread and erases the line.
 */
#include "app/progress.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system.hpp"

namespace app {

namespace {

std::mutex gStageMutex;
std::string gStage;
Progress* gRunning = nullptr;

std::string CurrentStage() {
    std::lock_guard<std::mutex> lock(gStageMutex);
    return gStage;
}

} // namespace

void ProgressStage(const std::string& stage) {
    std::lock_guard<std::mutex> lock(gStageMutex);
    gStage = stage;
}

Progress::Progress(bool enabled) : start_(std::chrono::steady_clock::now()) {
    const bool terminal =
        isatty(STDERR_FILENO) != 0 || platform::GetEnvironment("VTG_PROGRESS_TERMINAL") == "1";
    if (!enabled || !terminal || gRunning != nullptr)
        return;
    if (auto ms = platform::GetEnvironment("VTG_PROGRESS_AFTER_MS"); ms && !ms->empty())
        after_ = std::chrono::milliseconds(std::strtol(ms->c_str(), nullptr, 10));
    // Only the registered instance is stopped by ProgressEnd; a Progress built while this one runs
    // shows nothing.
    gRunning = this;
    thread_ = std::thread([this] { loop(); });
}

void ProgressEnd() {
    if (gRunning != nullptr)
        gRunning->stop();
}

Progress::~Progress() {
    stop();
}

void Progress::stop() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    // Joined before the line is erased, so the thread cannot redraw the line after it is cleared.
    thread_.join();
    platform::ClearStatusLine();
    gRunning = nullptr;
    ProgressStage({});
}

void Progress::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, after_, [this] { return done_; }))
        return;
    for (;;) {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        // Whole seconds since construction, the delay included: 2.7 s shows as 2.
        show(static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
        if (wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return done_; }))
            return;
    }
}

void Progress::show(long seconds) {
    const std::string stage = CurrentStage();
    platform::ShowStatusLine("vertigon: " + (stage.empty() ? std::string("working") : stage) +
                             "... " + std::to_string(seconds) + " s");
}

int Fail(const std::string& reason) {
    ProgressEnd();
    std::fprintf(stderr, "vertigon: %s\n", reason.c_str());
    return 1;
}

} // namespace app
