// studio.hpp - the studio's bridge between the page and the host: the page's
// user events become script lines run by the script runner on the host's
// one thread, and what the host shows goes back to the page as state.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script.hpp"
#include "host/host.hpp"
#include "platform/window.hpp"

namespace app::studio {

struct StudioOptions {
    std::string folder;     // where the page's file dialogs start (absolute)
    std::string recordPath; // the script the session is recorded to; "" for none
    std::string openPath;   // the document opened first (absolute); "" for none
};

class Studio {
public:
    Studio(hostapp::Host& host, StudioOptions options);

    // A message of the page, and a Ctrl+C; both from any thread.
    void post(std::string message);
    void interrupt();

    // Serves the page until it quits or Ctrl+C ends the session; `send`
    // carries a text to every open page. Returns the exit status.
    int run(std::function<void(std::string)> send);

    // The script line(s) a user event of the page stands for; empty with
    // `error` set when the event is malformed or addresses nothing open.
    std::vector<std::string> LinesFor(const nlohmann::json& event, std::string& error);

private:
    enum class LineKind { Plain, Open, Save };
    struct Line {
        std::string text;
        LineKind kind = LineKind::Plain;
    };

    std::optional<std::string> nextLine();
    // Waits for the page's next message; false when Ctrl+C came instead
    // (`interrupts` tells how often).
    bool waitForMessage(std::string& message, int& interrupts);
    // The page answers a question of the plug-in; the answer goes into the
    // record before the line that asked.
    std::optional<hostapp::Answer> ask(const std::string& question, hostapp::Answer::Kind wanted,
                                       const std::string& initial);
    void lineDone(bool ok, const std::string& reason);
    // Acts on one message of the page: user events queue their lines,
    // requests are answered at once.
    void handle(const std::string& message);
    void handleEvent(const std::string& message);
    void publish();
    nlohmann::json menus();
    nlohmann::json windowTree(platform::WindowId window);
    void listFolder(const nlohmann::json& request);
    void writeRecord();
    bool dirty();
    void say(const nlohmann::json& message) {
        send_(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    hostapp::Host& host_;
    StudioOptions options_;
    ScriptRunner runner_;
    std::function<void(std::string)> send_;

    // The inbox, filled by the network thread.
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> inbox_;
    int interrupts_ = 0;

    std::deque<Line> pending_;         // lines waiting to be run
    std::vector<std::size_t> running_; // record indices of the lines being run
    std::vector<LineKind> runningKinds_;
    std::vector<std::string> record_;
    std::string panel_; // the panel the runner addresses
    bool quitting_ = false;
    bool askedToQuit_ = false;
    std::string shownSvg_; // the document as last sent
    std::string savedSvg_; // the document as last opened or saved
    bool baselinePending_ = false;
    std::size_t alertsShown_ = 0;
    std::vector<std::string> errors_;
};

} // namespace app::studio
