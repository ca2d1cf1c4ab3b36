// progress.hpp - the progress line of long one-shot commands.
//
// While a Progress is alive and standard error is a terminal, work that
// runs longer than a second shows one line on standard error, rewritten in
// place: what the command is doing and for how long. The line is erased
// when the work ends, so only messages stay on the screen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace app {

class Progress {
public:
    // `enabled` false (--quiet) shows nothing; so does an error stream that
    // is not a terminal. VTG_PROGRESS_AFTER_MS changes the one second and
    // VTG_PROGRESS_TERMINAL=1 takes any error stream for a terminal (tests).
    explicit Progress(bool enabled);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Ends the line for good (erasing it) so that a message can follow.
    void stop();

private:
    void loop();
    void show(long seconds);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds after_{1000};
    std::thread thread_;
};

// What the work does now ("reading in.svg"); shown by the running Progress,
// if any. Safe to call from any thread.
void ProgressStage(const std::string& stage);

// Stops the running Progress, if any, before a message on standard error.
void ProgressEnd();

// A command's failure: "vertigon: REASON" on standard error, on a line of
// its own after the progress line. Returns the exit status 1.
int Fail(const std::string& reason);

} // namespace app
