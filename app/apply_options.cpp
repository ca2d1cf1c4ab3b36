/*
 * Reads the options of "vertigon apply" from args[from] on into ApplyOptions, appending values in
 * the order given, and stops at the first word it cannot take.
 */
#include "app/apply_options.hpp"

#include <algorithm>

namespace app {

std::string ParseApplyOptions(const std::vector<std::string>& args, std::size_t from,
                              ApplyOptions& options) {
    for (std::size_t i = from; i < args.size(); ++i) {
        // An option that comes last with no value after it falls to the final branch and returns
        // "usage".
        if (args[i] == "--select" && i + 1 < args.size()) {
            options.ids.push_back(args[++i]);
        } else if (args[i] == "--set" && i + 1 < args.size()) {
            const std::string& s = args[++i];
            const std::size_t eq = s.find('=');
            // "=5" and "width" fail here; "width=" is kept with an empty value.
            if (eq == std::string::npos || eq == 0)
                return "apply: --set takes FIELD=VALUE, not \"" + s + "\"";
            options.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (args[i] == "--symbols" && i + 1 < args.size()) {
            const std::string& list = args[++i];
            std::size_t start = 0;
            // The loop runs once more after the last comma, so an empty list or a doubled or
            // trailing comma fails: "A,,B" stops at the second comma.
            while (start <= list.size()) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                if (comma == start)
                    return "apply: --symbols takes NAME,NAME,..., not \"" + list + "\"";
                options.symbols.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else {
            return "usage";
        }
    }
    return {};
}

} // namespace app
