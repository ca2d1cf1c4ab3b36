// "vertigon studio": starts the server, prints the page's address, opens it
// in the browser and runs the host's side until the page quits.
#include "app/studio/studio_main.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/studio/studio.hpp"
#include "app/studio/studio_server.hpp"
#include "platform/system.hpp"

extern char** environ;

namespace app::studio {
namespace {

// Opens the address with the desktop's opener when there is one; the
// opener's fate never matters to the studio.
void OpenInBrowser(const std::string& address) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open", argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "vertigon: studio: no xdg-open to open the page: open the address "
                             "above in your browser\n");
        return;
    }
    // Reaped on a thread of its own: an opener may wait for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace

int RunStudio(hostapp::Host& host, const StudioCommand& command, const std::string& pageFolder,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(pageFolder) / "index.html", ec)) {
        error = "the page's files are missing in " + pageFolder;
        return 1;
    }
    StudioOptions options;
    options.folder = std::filesystem::current_path(ec).string();
    if (!command.file.empty())
        options.openPath = std::filesystem::absolute(command.file, ec).lexically_normal().string();
    if (!command.record.empty())
        options.recordPath = command.record;
    Studio studio(host, options);

    Server::Options serverOptions;
    serverOptions.port = command.port;
    serverOptions.pageFolder = pageFolder;
    serverOptions.token = MakeToken();
    Server server(
        serverOptions, [&studio](std::string message) { studio.post(std::move(message)); },
        [&studio] { studio.interrupt(); });
    if (std::string why = server.start(); !why.empty()) {
        error = why;
        return 1;
    }
    const std::string address =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/?token=" + serverOptions.token;
    std::printf("vertigon studio: %s\n", address.c_str());
    std::fflush(stdout);
    if (!command.noBrowser && !platform::GetEnvironment("CI") &&
        !platform::GetEnvironment("VTG_NO_LAUNCH"))
        OpenInBrowser(address);
    const int status = studio.run([&server](std::string text) { server.send(std::move(text)); });
    // The page hears the goodbye before the server closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return status;
}

} // namespace app::studio
