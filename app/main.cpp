// vertigon - the headless host application with the plug-in loaded.
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "app/command_options.hpp"
#include "app/effects_app.hpp"
#include "app/field_names.hpp"
#include "app/gallery.hpp"
#include "app/live_app.hpp"
#include "app/progress.hpp"
#include "app/script.hpp"
#include "app/settings.hpp"
#include "app/studio/studio_main.hpp"
#include "app/tools_app.hpp"
#include "host/code_text.hpp"
#include "host/effects/live_effects.hpp"
#include "host/host.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "platform/file_write.hpp"
#include "platform/system.hpp"

namespace {

std::string ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The plug-in folder: the plug-in with its settings, help pages and
// resources. In the build tree it is the program's own folder; installed,
// it lies at a fixed path relative to it (bin/ and lib/vertigon/).
std::string PluginFolder() {
    const std::string program = ProgramFolder();
    std::error_code ec;
    if (std::filesystem::exists(program + "/vertigon_plugin.so", ec))
        return program;
    return (std::filesystem::path(program) / VTG_PLUGIN_RELDIR).lexically_normal().string();
}

std::string DefaultPluginPath() {
    if (auto env = platform::GetEnvironment("VERTIGON_PLUGIN"); env && !env->empty())
        return *env;
    return PluginFolder() + "/vertigon_plugin.so";
}

using app::Fail;

// A usage error: one line in the program's words, exit 2.
int Usage(const std::string& reason) {
    app::ProgressEnd();
    std::fprintf(stderr, "vertigon: %s\n", reason.c_str());
    return 2;
}

// Failure injection for tests.
// VTG_FAIL_ALLOC: a number n makes the n-th allocation or resize of a host
// memory block of this run fail with -108 (0: none fails), a name makes
// every allocation of blocks of that name fail.
// VTG_FAIL_WRITE: "k" or "k:EIO" makes the k-th step (write, sync or
// rename) of the run's file writes fail, with ENOSPC or the errno named
// (ENOSPC, EIO, EROFS, EACCES); 0 fails none.
// While one is set the program ends by printing what it counted and which
// of them were made to fail.
class FaultInjection {
public:
    explicit FaultInjection(hostapp::Host& host) : host_(host) {
        if (auto value = platform::GetEnvironment("VTG_FAIL_ALLOC"); value && !value->empty()) {
            allocActive_ = true;
            char* end = nullptr;
            const long n = std::strtol(value->c_str(), &end, 10);
            if (*end == '\0' && n >= 0 && n <= INT32_MAX)
                host.memory().failNth(static_cast<int>(n));
            else
                host.memory().failName(*value);
        }
        if (auto value = platform::GetEnvironment("VTG_FAIL_WRITE"); value && !value->empty()) {
            writeActive_ = true;
            failStep_ = std::strtol(value->c_str(), nullptr, 10);
            const std::size_t colon = value->find(':');
            const std::string name =
                colon == std::string::npos ? "ENOSPC" : value->substr(colon + 1);
            errno_ = name == "EIO"      ? EIO
                     : name == "EROFS"  ? EROFS
                     : name == "EACCES" ? EACCES
                                        : ENOSPC;
            platform::SetFileWriteFault([this](const char* step) {
                if (++steps_ != failStep_)
                    return 0;
                failed_ = " #" + std::to_string(steps_) + " (" + step + ")";
                return errno_;
            });
        }
    }
    ~FaultInjection() {
        if (allocActive_) {
            std::string failed;
            for (const auto& [n, name] : host_.memory().injectedFaults())
                failed += " #" + std::to_string(n) + " (" + name + ")";
            std::fprintf(stderr, "vertigon: memory: %ld allocations, failed:%s\n",
                         host_.memory().requests(), failed.empty() ? " none" : failed.c_str());
        }
        if (writeActive_) {
            platform::SetFileWriteFault({});
            std::fprintf(stderr, "vertigon: writes: %ld steps, failed:%s\n", steps_,
                         failed_.empty() ? " none" : failed_.c_str());
        }
    }
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

private:
    hostapp::Host& host_;
    bool allocActive_ = false;
    bool writeActive_ = false;
    long failStep_ = 0;
    long steps_ = 0;
    int errno_ = ENOSPC;
    std::string failed_;
};

// Loads and starts the plug-in; an empty text on success, else the reason.
std::string StartPlugin(hostapp::Host& host, const std::string& pluginPath) {
    std::string error = host.load(pluginPath);
    if (!error.empty())
        return error;
    const long refusals = host.memory().refusals();
    ErrorCode err = host.startup();
    if (!host.started()) {
        // The plug-in answers any failure of its start-up with one code; the
        // host knows when it ran out of memory on the way.
        std::string reason = "the plug-in failed to start: " + hostapp::DescribeCode(err);
        if (host.memory().refusals() != refusals)
            reason += " after the host could not give it memory: " +
                      hostapp::DescribeCode(kOutOfMemoryErr);
        return reason;
    }
    return {};
}

int RunScript(const std::string& pluginPath, bool verbose, const std::string& scriptPath) {
    const bool standardInput = scriptPath == "-";
    std::ifstream file;
    if (!standardInput) {
        std::error_code ec;
        if (std::filesystem::is_directory(scriptPath, ec))
            return Fail(scriptPath + ": cannot read the script: " + std::strerror(EISDIR));
        file.open(scriptPath);
        if (!file)
            return Fail(scriptPath + ": cannot read the script: " + std::strerror(errno));
    }
    std::istream& in = standardInput ? std::cin : file;
    hostapp::Host host;
    FaultInjection faults(host);
    host.setVerbose(verbose);
    if (auto error = StartPlugin(host, pluginPath); !error.empty())
        return Fail(error);
    app::ScriptRunner runner(host, standardInput ? "stdin" : scriptPath);
    bool ok = runner.run(in);
    host.shutdown();
    if (!ok) {
        std::fprintf(stderr, "%s\n", runner.error().c_str());
        return 1;
    }
    return 0;
}

// The command that takes a feature of the listing, as "features" marks it.
std::string FeatureCommand(const std::string& feature) {
    if (app::IsLiveFeature(feature) ||
        ((feature.starts_with("effect-") || feature.starts_with("filter-")) &&
         !(app::EffectName(feature).empty() && app::FilterName(feature).empty())))
        return "[vertigon apply]";
    if (app::ToolTitles().count(feature) != 0)
        return "[vertigon drag]";
    if (feature == "prefs")
        return "[global settings: no command]";
    return "[not built yet]";
}

// Marks each section's first line ("NAME  Title  (...)") with its command.
std::string MarkCommands(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        const std::size_t name = line.find("  ");
        const std::size_t details = line.find("  (");
        if (at == 0 || text.compare(at - 2, 2, "\n\n") == 0)
            if (name != std::string::npos && name > 0 && details != std::string::npos &&
                line[0] != ' ')
                line.insert(details, "  " + FeatureCommand(line.substr(0, name)));
        out += line;
        at = end;
    }
    return out;
}

// "features": the listing the build writes beside the program from the
// plug-in's parameter tables; one section per feature, each starting with
// the feature's name at the start of a line.
int ListFeatures(const std::string& feature) {
    std::ifstream in(PluginFolder() + "/vertigon_features.txt", std::ios::binary);
    if (!in)
        return Fail("the feature listing vertigon_features.txt is missing in " + PluginFolder());
    std::string text = MarkCommands(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    if (feature.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::size_t start = text.rfind(feature + "  ", 0) == 0 ? 0 : text.find("\n" + feature + "  ");
    if (start == std::string::npos)
        return Usage("features: unknown feature \"" + feature + "\" (see vertigon features)");
    if (start != 0)
        ++start;
    std::size_t end = text.find("\n\n", start);
    std::string section =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    std::fputs(section.c_str(), stdout);
    return 0;
}

// Opens and saves a document. With the plug-in loaded the file's live
// effects are shown made again from their sources, as on opening it in the
// host; without it the document is copied as the host models it.
int Convert(const std::string& pluginPath, bool verbose, bool quiet,
            const app::CommandOptions& options) {
    app::Progress progress(!quiet && !verbose);
    hostapp::Host host;
    FaultInjection faults(host);
    host.setVerbose(verbose);
    std::string noPlugin = StartPlugin(host, pluginPath);
    if (!noPlugin.empty() && verbose)
        std::fprintf(stderr, "vertigon: %s; live effects are not made again\n", noPlugin.c_str());
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    app::ProgressStage("reading " + options.in);
    if (!hostapp::svg::ReadSvgFile(host.docs(), options.in, d, error))
        return Fail(error.message);
    d->oneShot = true;
    if (host.started()) {
        std::vector<std::string> failed;
        if (std::string why = app::TellDocumentOpened(host, options.in); !why.empty())
            failed.push_back(why);
        for (std::string& line : hostapp::effects::RenderDocumentFailures(host, *d))
            failed.push_back(std::move(line));
        for (std::string& line : hostapp::FailedRegenerations(host, *d))
            failed.push_back(std::move(line));
        if (!failed.empty())
            return Fail("convert: " + failed.front());
    }
    return app::SaveResult(*d, options);
}

// What the parser gathers: the options of the one-shot commands, and the
// words of those options it hands on as they were typed (read into the
// options once the command is known, so that errors name it).
struct CommandLine {
    app::CommandOptions options;
    std::string script, listed, demoOut = "out/gallery", preset, symbols, hold, page = "keep";
    std::vector<std::string> settings, path;
    bool userSettings = false;

    // Reads the typed words into `options`; an empty text, or the reason.
    std::string read(const std::string& command, bool quiet) {
        options.command = command;
        options.notes = !quiet;
        options.pageToDrawing = page == "drawing";
        for (const std::string& word : settings) {
            std::pair<std::string, std::string> setting;
            if (std::string why = app::ReadSetting(word, setting); !why.empty())
                return why;
            options.settings.push_back(setting);
        }
        if (!symbols.empty())
            if (std::string why = app::ReadSymbols(symbols, options.symbols); !why.empty())
                return why;
        if (command == "drag")
            if (std::string why = app::ReadPath(path, options.path); !why.empty())
                return why;
        if (!hold.empty())
            return app::ReadHeldKeys(hold, ',', options.modifiers);
        return {};
    }
};

// The warnings for --set values the panel limits to its range, after a
// command that set them succeeded.
void WarnLimitedValues(const app::CommandOptions& options) {
    std::ifstream in(PluginFolder() + "/vertigon_features.txt", std::ios::binary);
    const std::string listing((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // An effect may be named without its "effect-" (apply fractalize).
    std::string feature = options.feature;
    if (listing.rfind(feature + "  ", 0) != 0 &&
        listing.find("\n" + feature + "  ") == std::string::npos)
        feature = "effect-" + feature;
    app::Settings named;
    if (!app::PanelFieldNames(feature, options.settings, named).empty())
        return;
    for (const std::string& line : app::RangeWarnings(listing, feature, named))
        std::fprintf(stderr, "vertigon: warning: %s\n", line.c_str());
}

// Runs a one-shot command on a private profile (see app/settings.hpp) with
// the plug-in started, showing its progress on a terminal.
template <typename Work>
int WithPlugin(const std::string& pluginPath, bool verbose, bool quiet, const std::string& feature,
               const std::string& preset, Work work) {
    app::Progress progress(!quiet && !verbose);
    app::PrivateProfile profile;
    std::string presetFile;
    if (!preset.empty()) {
        presetFile = app::FeaturePresetFile(PluginFolder() + "/vertigon_features.txt", feature);
        if (presetFile.empty())
            return Fail("--preset: \"" + feature + "\" has no preset file (see vertigon features)");
    }
    if (std::string why = profile.open(feature, presetFile, preset); !why.empty())
        return Fail(why);
    hostapp::Host host;
    FaultInjection faults(host);
    host.setVerbose(verbose);
    // Quiet: an alert that stops the work comes back as the error line.
    host.user().setEcho(!quiet);
    if (auto error = StartPlugin(host, pluginPath); !error.empty())
        return Fail(error);
    const int status = work(host);
    host.shutdown();
    return status;
}

// A feature the listing names that no command of this build applies yet.
bool ListedFeature(const std::string& feature) {
    std::ifstream in(PluginFolder() + "/vertigon_features.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(feature + "  ", 0) == 0)
            return true;
    return false;
}

// The features a command takes, one a line with its title, as the listing
// names them ("features" marks each with its command).
std::string FeaturesOf(const std::string& command) {
    std::ifstream in(PluginFolder() + "/vertigon_features.txt", std::ios::binary);
    if (!in)
        return {};
    std::string out, line;
    bool sectionStart = true;
    while (std::getline(in, line)) {
        const bool first = sectionStart;
        sectionStart = line.empty();
        const std::size_t name = line.find("  ");
        const std::size_t details = line.find("  (");
        if (!first || name == std::string::npos || name == 0 || details == std::string::npos ||
            FeatureCommand(line.substr(0, name)) != "[vertigon " + command + "]")
            continue;
        std::string feature = line.substr(0, name);
        feature.resize(std::max<std::size_t>(feature.size(), 18), ' ');
        out += "  " + feature + "  " + line.substr(name + 2, details - name - 2) + "\n";
    }
    return out;
}

// What a command's help says before its options: the features it takes.
std::string FeatureFooter(const std::string& command, const std::string& what) {
    const std::string list = FeaturesOf(command);
    if (list.empty())
        return {};
    return what + " (vertigon features NAME for the fields of one):\n" + list;
}

// The first sentence of an option's description: what it names, in words.
std::string InWords(const CLI::Option& option) {
    std::string words = option.get_description();
    for (const char* end : {" (", ": "})
        if (std::size_t cut = words.find(end); cut != std::string::npos)
            words.resize(cut);
    return words;
}

// A word of the command line that is an option neither the program nor
// `command` knows, or an empty text. Negative numbers are values.
std::string UnknownOption(const CLI::App& cli, const CLI::App* command, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--")
            break;
        if (word.size() < 2 || word[0] != '-' ||
            std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.')
            continue;
        const std::string name =
            word[1] == '-' ? word.substr(0, word.find('=')) : word.substr(0, 2);
        bool known = false;
        for (const CLI::App* app : {&cli, command})
            if (app != nullptr)
                for (const CLI::Option* option : app->get_options())
                    known = known || option->check_name(name);
        if (!known)
            return name;
    }
    return {};
}

// CLI11's account of a usage error in the program's own words.
std::string UsageMessage(const CLI::App& cli, const CLI::App* command, const CLI::ParseError& e,
                         int argc, char** argv) {
    const std::string prefix = command ? command->get_name() + ": " : std::string();
    const std::string see =
        command ? " (see vertigon " + command->get_name() + " --help)" : " (see vertigon --help)";
    if (std::string option = UnknownOption(cli, command, argc, argv); !option.empty())
        return prefix + "unknown option " + option + see;
    const std::string what = e.what();
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (command == nullptr)
            return "no command given" + see;
        for (const CLI::Option* option : command->get_options())
            if (option->get_required() && option->count() == 0) {
                if (option->get_positional())
                    return prefix + "name " + InWords(*option) + see;
                return prefix + option->get_name() + " is missing: " + InWords(*option) + see;
            }
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // CLI11 names them last first: in the order typed.
        std::string words;
        for (int i = 1; i < argc; ++i)
            if ((" " + what + " ").find(std::string(" ") + argv[i] + " ") != std::string::npos)
                words += (words.empty() ? "" : " ") + std::string(argv[i]);
        return prefix + "too many arguments: " + words + see;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        for (const CLI::App* app : {command, &cli})
            if (app != nullptr)
                for (const CLI::Option* option : app->get_options())
                    if (option->get_type_size() > 0 && option->count() == 0 &&
                        what.starts_with(option->get_name() + ":"))
                        return prefix + option->get_name() + " needs a value" + see;
    }
    // Anything else: CLI11's text, as a line of ours.
    std::string line = what;
    if (!line.empty())
        line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    return prefix + line + see;
}

int Run(int argc, char** argv) {
    // Help pages open in the user's browser, except in CI or when asked not to
    // (then the request is only recorded).
    platform::EnableShellLaunch(!platform::GetEnvironment("CI") &&
                                !platform::GetEnvironment("VTG_NO_LAUNCH"));
    bool verbose = false, quiet = false;
    std::string pluginPath = DefaultPluginPath();
    CommandLine c;

    CLI::App cli{"VERTiGON: decorative and deforming geometry for vector drawings, "
                 "applied to SVG files.\nA file name \"-\" reads standard input or writes "
                 "standard output.",
                 "vertigon"};
    cli.set_version_flag("-V,--version", std::string("vertigon ") + VTG_VERSION);
    // Global options are taken before the command or after it.
    cli.fallthrough();
    cli.add_flag("--verbose", verbose,
                 "print the host's log (the plug-in's debug output) to standard error");
    cli.add_flag("-q,--quiet", quiet,
                 "print errors and warnings only: no progress line, no notes (not with --verbose)");
    cli.add_option("--plugin", pluginPath,
                   "load this plug-in library instead of the one beside the program");
    cli.require_subcommand(1);
    cli.footer("Run `vertigon help COMMAND` or `vertigon COMMAND --help` for a command's "
               "options.\nThe global options (--verbose, --quiet, --plugin) may also come "
               "after the command.\nSettings: every command starts each feature from its "
               "defaults and never changes your saved settings; run --user-settings "
               "(a script acting as you) reads and changes them.");

    auto* run = cli.add_subcommand("run", "run a script of user actions");
    run->add_option("SCRIPT", c.script, "the script to run (\"-\": standard input)")->required();
    run->add_flag("--user-settings", c.userSettings,
                  "read and change your own saved settings (default: a private settings folder "
                  "made for the run, as for the other commands)");

    auto io = [&](CLI::App* sub) {
        sub->add_option("IN", c.options.in, "the document to open (\"-\": standard input)")
            ->required();
        sub->add_option("-o,--output", c.options.out,
                        "the document to write (\"-\": standard output)")
            ->required();
        sub->add_option("--page", c.page,
                        "keep: the document's page (default); drawing: the page grown to hold "
                        "all the art, as it draws (strokes included)")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return value == "keep" || value == "drawing"
                               ? std::string()
                               : "\"" + value + "\" is neither keep nor drawing";
                },
                "keep|drawing"));
    };
    auto* convert = cli.add_subcommand("convert", "open and save a document");
    io(convert);
    auto* update =
        cli.add_subcommand("update", "regenerate every live object and live effect of a document");
    io(update);
    update->add_flag("--keep-going", c.options.keepGoing,
                     "save what could be regenerated when some objects fail");

    auto featureOptions = [&](CLI::App* sub) {
        sub->add_option("--select", c.options.ids, "apply to the art with this id (default: all)")
            ->take_all()
            ->expected(1);
        sub->add_option("--set", c.settings,
                        "set a field as the feature's panel shows it (see vertigon features)")
            ->take_all()
            ->expected(1);
        sub->add_option("--preset", c.preset,
                        "start from this preset of your saved settings (\"Last Setting\" "
                        "included) instead of the defaults");
    };
    auto* apply = cli.add_subcommand("apply", "apply a live object or a live effect");
    apply->add_option("FEATURE", c.options.feature, "the feature to apply (listed below)")
        ->required();
    apply->footer([] { return FeatureFooter("apply", "Features"); });
    io(apply);
    featureOptions(apply);
    apply->add_option("--symbols", c.symbols,
                      "live-symbolpath: the symbols to strew, by name (their ids in the file), "
                      "comma-separated, as selected in the symbol panel");

    auto* drag = cli.add_subcommand("drag", "drag a tool over a document");
    drag->add_option("TOOL", c.options.feature, "the tool to drag (listed below)")->required();
    drag->footer([] { return FeatureFooter("drag", "Tools"); });
    io(drag);
    drag->add_option(
            "--path", c.path,
            "the pointer's path in document points, y up: X,Y X,Y ... (X,Y is the SVG point "
            "X + vx, vy + vh - Y for the viewBox vx vy vw vh)")
        ->required()
        ->expected(1, 1 << 20);
    drag->add_option("--hold", c.hold, "modifier keys held: alt, shift, ctrl (comma-separated)");
    featureOptions(drag);

    auto* features =
        cli.add_subcommand("features", "the features, their fields, panel ranges and defaults");
    features->add_option("FEATURE", c.listed, "only this feature");

    auto* demo = cli.add_subcommand("demo", "the gallery of every feature on built-in sample art");
    demo->add_option("--out", c.demoOut, "the gallery's folder")->capture_default_str();

    app::studio::StudioCommand studioCommand;
    auto* studio = cli.add_subcommand(
        "studio", "edit a document in the browser with the plug-in's menus, panels and dialogs");
    studio->add_option("FILE", studioCommand.file, "the SVG document to open");
    studio->add_option("--port", studioCommand.port, "the port on 127.0.0.1 (default: a free one)")
        ->check(CLI::Range(0, 65535));
    studio->add_flag("--no-browser", studioCommand.noBrowser,
                     "only print the page's address, do not open the browser");
    studio->add_option("--record", studioCommand.record,
                       "record what you do as a script for vertigon run");

    std::string helpFor;
    auto* help = cli.add_subcommand("help", "a command's options");
    help->add_option("COMMAND", helpFor, "the command");

    if (argc < 2) {
        std::fputs(cli.help().c_str(), stderr);
        return 2;
    }
    // The first word that is not an option (or --plugin's value) names the
    // command.
    CLI::App* command = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--plugin") {
            ++i;
            continue;
        }
        if (word.starts_with("-"))
            continue;
        for (CLI::App* sub : cli.get_subcommands({}))
            if (sub->get_name() == word)
                command = sub;
        if (command == nullptr)
            return Usage("unknown command \"" + word + "\" (see vertigon --help)");
        break;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Usage errors exit 2, runtime errors 1.
        return Usage(UsageMessage(cli, command, e, argc, argv));
    }

    if (verbose && quiet)
        return Usage("--verbose and --quiet exclude each other");
    if (help->parsed()) {
        if (helpFor.empty()) {
            std::fputs(cli.help().c_str(), stdout);
            return 0;
        }
        for (CLI::App* sub : cli.get_subcommands({}))
            if (sub->get_name() == helpFor) {
                std::fputs(sub->help("vertigon").c_str(), stdout);
                return 0;
            }
        return Usage("help: no command \"" + helpFor + "\" (see vertigon --help)");
    }
    if (run->parsed()) {
        if (c.userSettings) {
            if (std::string why = app::UseUserProfile(quiet); !why.empty())
                return Fail(why);
            return RunScript(pluginPath, verbose, c.script);
        }
        app::PrivateProfile profile;
        if (std::string why = profile.open({}, {}, {}); !why.empty())
            return Fail(why);
        return RunScript(pluginPath, verbose, c.script);
    }
    if (features->parsed())
        return ListFeatures(c.listed);
    if (studio->parsed()) {
        // The user's own settings and presets; "run --user-settings" replays a recording alike.
        if (std::string why = app::UseUserProfile(quiet); !why.empty())
            return Fail(why);
        hostapp::Host host;
        host.setVerbose(verbose);
        if (auto error = StartPlugin(host, pluginPath); !error.empty())
            return Fail(error);
        std::string why;
        const int status =
            app::studio::RunStudio(host, studioCommand, PluginFolder() + "/studio", why);
        host.shutdown();
        return why.empty() ? status : Fail("studio: " + why);
    }
    for (CLI::App* command : {convert, update, apply, drag})
        if (command->parsed())
            if (std::string why = c.read(command->get_name(), quiet); !why.empty())
                return Usage(command->get_name() + ": " + why);
    const app::CommandOptions& options = c.options;
    if (convert->parsed()) {
        app::PrivateProfile profile;
        if (std::string why = profile.open({}, {}, {}); !why.empty())
            return Fail(why);
        return Convert(pluginPath, verbose, quiet, options);
    }
    if (apply->parsed()) {
        const std::string& feature = options.feature;
        const bool live = app::IsLiveFeature(feature);
        // A tool's name is the tool's, also where an effect has the same
        // short name ("lens"): its presets are the tool's.
        if (app::ToolTitles().count(feature) != 0)
            return Usage("apply: " + feature + " is a tool: use vertigon drag " + feature +
                         " (the effects are effect-...)");
        if (!live && app::EffectName(feature).empty() && app::FilterName(feature).empty()) {
            if (feature == "prefs")
                return Usage("apply: prefs holds the global settings, not a feature to apply");
            if (ListedFeature(feature))
                return Usage("apply: " + feature + " is not built yet");
            return Usage("apply: unknown feature \"" + feature + "\" (see vertigon apply --help)");
        }
        const int status =
            WithPlugin(pluginPath, verbose, quiet, feature, c.preset, [&](hostapp::Host& host) {
                return live ? app::LiveApplyCommand(host, options)
                            : app::ApplyCommand(host, options);
            });
        if (status == 0)
            WarnLimitedValues(options);
        return status;
    }
    if (update->parsed())
        return WithPlugin(pluginPath, verbose, quiet, {}, {},
                          [&](hostapp::Host& host) { return app::UpdateCommand(host, options); });
    if (drag->parsed()) {
        if (app::ToolTitles().count(options.feature) == 0)
            return Usage("drag: unknown tool \"" + options.feature +
                         "\" (see vertigon drag --help)");
        const int status =
            WithPlugin(pluginPath, verbose, quiet, options.feature, c.preset,
                       [&](hostapp::Host& host) { return app::DragCommand(host, options); });
        if (status == 0)
            WarnLimitedValues(options);
        return status;
    }
    // demo
    return WithPlugin(pluginPath, verbose, quiet, {}, {}, [&](hostapp::Host& host) {
        std::vector<std::string> made;
        std::string error = app::WriteGallery(host, c.demoOut, made);
        if (!error.empty())
            return Fail("demo: " + error);
        app::ProgressEnd();
        if (!quiet) {
            std::error_code ec;
            std::string index = c.demoOut + "/index.html";
            if (auto full = std::filesystem::absolute(index, ec); !ec)
                index = full.lexically_normal().string();
            std::printf("wrote %s with %zu pictures\nopen it in a browser: xdg-open %s\n",
                        index.c_str(), made.size(), index.c_str());
        }
        return 0;
    });
}

} // namespace

// An exception that escapes the host (the plug-in turns its own into error
// codes) ends the run with one line and exit 1, never an abort; nothing has
// been written, since every write replaces its file only when complete.
int main(int argc, char** argv) {
    try {
        const int status = Run(argc, argv);
        // Files the plug-in or the host failed to write on the way (a
        // preset file, the preferences) did not stop the command's own work.
        for (const std::string& failure : platform::TakeUnreportedWriteFailures())
            std::fprintf(stderr, "vertigon: warning: %s\n", failure.c_str());
        return status;
    } catch (const std::bad_alloc&) {
        return Fail(hostapp::DescribeCode(kOutOfMemoryErr));
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    } catch (...) {
        return Fail("internal error");
    }
}
