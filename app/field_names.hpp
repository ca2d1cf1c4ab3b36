// field_names.hpp - one table of the names a feature's fields go by: the
// feature listing's (`vertigon features`, the plug-in's preset keys) and the
// panel's short ones that --set has always taken, and the panel ranges the
// listing gives, for the warning when a typed value is limited.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The settings with every listing name turned into the panel's field name;
// a listing point ("jitterSpacing=10,20") becomes its two fields. Panel
// names pass unchanged. An empty text, or the reason (a point without two
// values).
std::string PanelFieldNames(const std::string& feature, const Settings& settings, Settings& out);

// One warning line for each number the panel limits to its range (as the
// listing `listing` gives it for `feature`): "copies=1 is below the panel's
// range 2 .. 32767; 2 used". Fields without a numeric range give none.
std::vector<std::string> RangeWarnings(const std::string& listing, const std::string& feature,
                                       const Settings& settings);

} // namespace app
