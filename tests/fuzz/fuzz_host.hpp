// fuzz_host.hpp - what the fuzz targets that drive the plug-in share: a
// private settings folder for the whole run (as the program's one-shot
// commands use), made the working folder too, so that nothing a target does
// reaches the user's files or the tree.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/settings.hpp"
#include "core/plugin_main.hpp"
#include "host/host.hpp"
#include "platform/resources.hpp"

namespace vtgfuzz {

// Opens the private profile once; aborts when it cannot be made.
inline void UsePrivateProfile() {
    static app::PrivateProfile profile;
    static bool opened = false;
    if (opened)
        return;
    if (std::string why = profile.open({}, {}, {}); !why.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", why.c_str());
        std::abort();
    }
    const char* folder = std::getenv("USERPROFILE");
    if (folder == nullptr || ::chdir(folder) != 0) {
        std::fprintf(stderr, "fuzz: cannot enter the private profile\n");
        std::abort();
    }
    opened = true;
}

// Attaches the plug-in linked into the target (its resources are those
// beside the binaries) and starts it; aborts when it does not start.
inline void StartPlugin(hostapp::Host& host) {
    host.user().setEcho(false);
    host.attach(&PluginMain, platform::BinaryFolder() + "/vertigon_plugin.so");
    host.startup();
    if (!host.started()) {
        std::fprintf(stderr, "fuzz: the plug-in did not start\n");
        std::abort();
    }
}

} // namespace vtgfuzz
