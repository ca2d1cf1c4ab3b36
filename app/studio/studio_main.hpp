// studio_main.hpp - "vertigon studio": the host with the plug-in, served to
// a page in the user's browser.
#pragma once

#include <string>

#include "host/host.hpp"

namespace app::studio {

struct StudioCommand {
    std::string file;       // the document to open first; "" for none
    int port = 0;           // 0: a free port
    bool noBrowser = false; // only print the page's address
    std::string record;     // the script the session is recorded to
};

// Serves the page for the started `host` until the user quits; the page's
// files lie in `pageFolder`. Returns the exit status; a reason in `error`
// when the studio could not start.
int RunStudio(hostapp::Host& host, const StudioCommand& command, const std::string& pageFolder,
              std::string& error);

} // namespace app::studio
