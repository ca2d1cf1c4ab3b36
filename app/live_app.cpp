// The live-object commands of the program.
#include "app/live_app.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>

#include "app/effects_app.hpp"
#include "app/field_names.hpp"
#include "app/progress.hpp"
#include "host/code_text.hpp"
#include "host/doc/symbols.hpp"
#include "host/effects/live_effects.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "host/user_agent.hpp"
#include "platform/input.hpp"
#include "platform/system.hpp"
#include "platform/window.hpp"

namespace app {

namespace {

// The key the host's panel registry files the live-object panel under; PanelView and
// ApplyLiveObject look the panel up with it, and the defaults reset passes it to chooseFlyoutItem
// as the panel whose flyout menu is used.
constexpr const char* kLivePanel = "__QrLw_VERTiGON4PG_v46_PrefsPrefix__";

// How a user sets a panel field: typing into an edit (a number, a whole
// number, or a length with an optional unit), toggling a check box, clicking
// one of a group of radio buttons (first id + value) or choosing an item of
// a combo box; pressing a button (value 1); picking a colour: the colour
// picker's answer, then a click with Alt held on the swatch (`control`) or,
// while it is hidden, on the icon in its place (`count`).
struct LiveField {
    // The way decides three things: which text CheckValue accepts, which gesture Set makes, and
    // when Stage schedules the field. Number, Integer and Distance are typed. Check, Radio and
    // Press are clicked. Combo is chosen by index. Colour is an Alt-click that answers a queued
    // colour request.
    enum class Way { Number, Integer, Distance, Check, Radio, Combo, Press, Colour };
    // The panel-side name; ApplyLiveObject compares it with the names PanelFieldNames gives back,
    // and lists these names when one is unknown.
    const char* field;
    Way way;
    // A dialog item id, looked up in the kind's view only, so tables of different kinds may reuse
    // an id (1571 appears in three). For Radio it is the first button; value n clicks control + n.
    // For Colour it is the swatch.
    int control;
    // Takes shows "0 .. count - 1" as the accepted range, and CheckValue enforces the same bound.
    // For Colour the field instead holds the item id that Set clicks when the swatch is hidden.
    int count;         // radio buttons or combo items
    // Only appended to error text by Takes; CheckValue checks the form of a value, not whether it
    // lies in this range.
    const char* range; // what an edit takes, as the panel shows it
    // Free text quoted in Set's message for a disabled control; nothing here evaluates it. For a
    // Combo, Stage only tests whether it is null.
    const char* needs; // the setting that enables the control, or null
};

using W = LiveField::Way;

// Within each table, entries with the same Stage keep this order after the stable sort. The order
// also sets how an unknown-field error lists the names. referencePoint has 9 buttons, so values 0
// .. 8 click ids 1691 .. 1699.
const LiveField kCircleFields[] = {
    {"copies", W::Integer, 1688, 0, "2 .. 32767", nullptr},
    {"heightRatio", W::Number, 1705, 0, "1 .. 20000 (%)", nullptr},
    {"reverseOrder", W::Check, 1571, 0, nullptr, nullptr},
    {"keepAngle", W::Check, 1690, 0, nullptr, nullptr},
    {"offsetH", W::Number, 1700, 0, "-18000 .. 18000 (pt)", nullptr},
    {"offsetV", W::Number, 1702, 0, "-18000 .. 18000 (pt)", nullptr},
    {"showCentre", W::Check, 1704, 0, nullptr, nullptr},
    {"randomOn", W::Check, 1593, 0, nullptr, nullptr},
    {"anchorRadialOn", W::Check, 1576, 0, nullptr, "randomOn=1"},
    {"anchorRadial", W::Number, 1574, 0, "0 .. 4000 (%)", "randomOn=1 anchorRadialOn=1"},
    {"anchorAngleOn", W::Check, 1577, 0, nullptr, "randomOn=1"},
    {"anchorAngle", W::Number, 1578, 0, "0 .. 360 (°)", "randomOn=1 anchorAngleOn=1"},
    {"inRadialOn", W::Check, 1580, 0, nullptr, "randomOn=1"},
    {"inRadial", W::Number, 1581, 0, "0 .. 4000 (%)", "randomOn=1 inRadialOn=1"},
    {"inAngleOn", W::Check, 1583, 0, nullptr, "randomOn=1"},
    {"inAngle", W::Number, 1584, 0, "0 .. 360 (°)", "randomOn=1 inAngleOn=1"},
    {"outRadialOn", W::Check, 1586, 0, nullptr, "randomOn=1"},
    {"outRadial", W::Number, 1587, 0, "0 .. 4000 (%)", "randomOn=1 outRadialOn=1"},
    {"outAngleOn", W::Check, 1589, 0, nullptr, "randomOn=1"},
    {"outAngle", W::Number, 1590, 0, "0 .. 360 (°)", "randomOn=1 outAngleOn=1"},
    {"randomOrder", W::Check, 1592, 0, nullptr, "randomOn=1"},
    {"referencePoint", W::Radio, 1691, 9, nullptr, nullptr},
};

// stepMode is a combo with no needs, so Stage -1 sets it before everything else; stepCount, which
// needs stepMode=3, is typed afterwards at stage 2.
const LiveField kBorderFields[] = {
    {"style", W::Radio, 1571, 2, nullptr, nullptr},
    {"mergeOverlaps", W::Check, 1950, 0, nullptr, "style=1"},
    {"autoLineStyle", W::Check, 1847, 0, nullptr, nullptr},
    {"gradeCurve", W::Number, 1573, 0, "-100 .. 100 (%)", nullptr},
    {"invertGrade", W::Check, 1579, 0, nullptr, nullptr},
    {"stepMode", W::Combo, 1580, 4, nullptr, nullptr},
    {"stepCount", W::Integer, 1582, 0, "1 .. 32767", "stepMode=3"},
    {"eccentricity", W::Number, 1584, 0, "0 .. 20000 (%)", nullptr},
    {"eccentricAngle", W::Number, 1586, 0, "-180 .. 180 (°)", nullptr},
    {"shadowOn", W::Check, 1589, 0, nullptr, nullptr},
    {"shadowDensity", W::Number, 1591, 0, "0 .. 100 (%)", "shadowOn=1"},
    {"shadowOffset", W::Distance, 1594, 0, "0 .. 20000 pt", "shadowOn=1"},
    {"lightAngle", W::Number, 1597, 0, "-180 .. 180 (°)", "shadowOn=1"},
};

// Counts are Integer, so "3.0" passes TypedNumber but "3.5" does not. The radius and spread
// entries are Distance, so they may carry a unit such as "2 mm".
const LiveField kGalaxyFields[] = {
    {"arms", W::Integer, 1492, 0, "1 .. 32767", nullptr},
    {"directionJitter", W::Number, 1494, 0, "0 .. 360 (°)", nullptr},
    {"elements", W::Integer, 1500, 0, "1 .. 32767", nullptr},
    {"kinkJitter", W::Number, 1502, 0, "0 .. 36000 (°)", nullptr},
    {"twist", W::Number, 1504, 0, "-36000 .. 36000 (°)", nullptr},
    {"twistJitter", W::Number, 1506, 0, "0 .. 36000 (°)", nullptr},
    {"keepAngle", W::Check, 1508, 0, nullptr, nullptr},
    {"centreRadius", W::Distance, 1498, 0, "-16383 .. 16383 pt", nullptr},
    {"radiusJitter", W::Distance, 1496, 0, "0 .. 16383 pt", nullptr},
    {"showCentre", W::Check, 1509, 0, nullptr, nullptr},
    {"spread", W::Distance, 1510, 0, "-16383 .. 16383 pt", nullptr},
    {"spreadJitter", W::Distance, 1512, 0, "0 .. 16383 pt", nullptr},
    {"tipSize", W::Number, 1514, 0, "-20000 .. 20000 (%)", nullptr},
    {"sizeJitter", W::Number, 1516, 0, "0 .. 20000 (%)", nullptr},
    {"stacking", W::Radio, 1518, 2, nullptr, nullptr},
};

// spacing and fadeMode are radio groups of 3, so each takes 0, 1 or 2 and clicks 1483 .. 1485 or
// 1843 .. 1845.
const LiveField kExplosionFields[] = {
    {"pieces", W::Integer, 1479, 0, "1 .. 32767", nullptr},
    {"directionJitter", W::Number, 1481, 0, "0 .. 360 (°)", nullptr},
    {"keepAngle", W::Check, 1521, 0, nullptr, nullptr},
    {"centreRadius", W::Distance, 1486, 0, "-16383 .. 16383 pt", nullptr},
    {"spread", W::Distance, 1488, 0, "-16383 .. 16383 pt", nullptr},
    {"showCentre", W::Check, 1522, 0, nullptr, nullptr},
    {"spacing", W::Radio, 1483, 3, nullptr, nullptr},
    {"tipSize", W::Number, 1490, 0, "-20000 .. 20000 (%)", nullptr},
    {"fadeMode", W::Radio, 1843, 3, nullptr, nullptr},
    {"opacity", W::Number, 1841, 0, "0 .. 100 (%)", nullptr},
};

// Four plain fields with no needs; each is typed or, for steps, typed as a whole number.
const LiveField kCutoutFields[] = {
    {"shade", W::Number, 1642, 0, "0 .. 100 (%)", nullptr},
    {"offset", W::Distance, 1644, 0, "0 .. 16383 pt", nullptr},
    {"lightAngle", W::Number, 1647, 0, "-180 .. 180 (°)", nullptr},
    {"steps", W::Integer, 1649, 0, "1 .. 32767", nullptr},
};

// Same shape as the cut-out table, with transparency in place of steps and ids from a different
// dialog.
const LiveField kShadowFields[] = {
    {"shade", W::Number, 1632, 0, "0 .. 100 (%)", nullptr},
    {"offset", W::Distance, 1634, 0, "0 .. 16383 pt", nullptr},
    {"lightAngle", W::Number, 1637, 0, "-180 .. 180 (°)", nullptr},
    {"transparency", W::Number, 1639, 0, "0 .. 100 (%)", nullptr},
};

// embossStyle is a combo with no needs, so it is chosen first at stage -1, before the numbers and
// the reverse check box.
const LiveField kEmbossFields[] = {
    {"embossStyle", W::Combo, 1660, 3, nullptr, nullptr},
    {"contrast", W::Number, 1651, 0, "0 .. 100 (%)", nullptr},
    {"offset", W::Distance, 1653, 0, "0 .. 16383 pt", nullptr},
    {"lightAngle", W::Number, 1656, 0, "-180 .. 180 (°)", nullptr},
    {"reverse", W::Check, 1661, 0, nullptr, nullptr},
    {"steps", W::Integer, 1658, 0, "1 .. 32767", nullptr},
};

// feedMode is chosen first (stage -1); distance or feedDistance, each enabled by one of its two
// values, are typed later at stage 2.
const LiveField kGenerationFields[] = {
    {"count", W::Integer, 1673, 0, "2 .. 32767", nullptr},
    {"feedMode", W::Combo, 1672, 2, nullptr, nullptr},
    {"distance", W::Number, 1675, 0, "-20000 .. 20000 (%)", "feedMode=0"},
    {"feedDistance", W::Distance, 1677, 0, "-16383 .. 16383 pt", "feedMode=1"},
    {"rate", W::Number, 1679, 0, "-20000 .. 20000 (%)", nullptr},
    {"direction", W::Number, 1682, 0, "-180 .. 180 (°)", nullptr},
    {"directionChange", W::Number, 1684, 0, "-36000 .. 36000 (°)", nullptr},
    {"stacking", W::Radio, 1686, 2, nullptr, nullptr},
};

// axisStyle (4 items, 0 .. 3) is set first; the offsets and axisCount it enables are typed
// afterwards.
const LiveField kReflectionsFields[] = {
    {"axisStyle", W::Combo, 1662, 4, nullptr, nullptr},
    {"offsetH", W::Distance, 1663, 0, "-16383 .. 16383 pt", "axisStyle=1, 2 or 3"},
    {"offsetV", W::Distance, 1665, 0, "-16383 .. 16383 pt", "axisStyle=0, 2 or 3"},
    {"axisCount", W::Integer, 1667, 0, "1 .. 32767", "axisStyle=3"},
};

// variant has 12 items, so it takes 0 .. 11 and, being a combo with no needs, is chosen before any
// parameter. The param ranges are descriptive text that only appears in error messages.
const LiveField k3DPathFields[] = {
    {"variant", W::Combo, 1832, 12, nullptr, nullptr},
    {"param1", W::Number, 1441, 0, "by variant (see the help page)", "a variant that uses it"},
    {"param2", W::Number, 1445, 0, "by variant (see the help page)", "a variant that uses it"},
    {"param3", W::Number, 1449, 0, "by variant (see the help page)", "a variant that uses it"},
    {"param4", W::Number, 1453, 0, "by variant (see the help page)", "a variant that uses it"},
    {"perspective", W::Number, 1457, 0, "0 .. 100 (%)", nullptr},
    {"transformed", W::Radio, 1434, 2, nullptr, "variant=1 .. 11"},
    {"preX", W::Number, 1437, 0, "-360 .. 360 (°)", nullptr},
    {"preY", W::Number, 1460, 0, "-360 .. 360 (°)", nullptr},
    {"preZ", W::Number, 1463, 0, "-360 .. 360 (°)", nullptr},
    {"postX", W::Number, 1466, 0, "-360 .. 360 (°)", "variant=1 .. 11"},
    {"postY", W::Number, 1469, 0, "-360 .. 360 (°)", "variant=1 .. 11"},
    {"postZ", W::Number, 1472, 0, "-360 .. 360 (°)", "variant=1 .. 11"},
    {"centreH", W::Number, 1475, 0, "-20000 .. 20000 (%)", nullptr},
    {"centreV", W::Number, 1477, 0, "-20000 .. 20000 (%)", nullptr},
};

// The glow and shadow check boxes are clicked at stage 1, before the numbers they enable are typed
// at stage 2.
const LiveField kNeonFields[] = {
    {"mergeOverlaps", W::Check, 1949, 0, nullptr, nullptr},
    {"autoLineStyle", W::Check, 1846, 0, nullptr, nullptr},
    {"trackCount", W::Integer, 1601, 0, "1 .. 32767", nullptr},
    {"gradeCurve", W::Number, 1600, 0, "-100 .. 100 (%)", nullptr},
    {"contrast", W::Number, 1609, 0, "0 .. 20000 (%)", nullptr},
    {"stepMode", W::Combo, 1612, 4, nullptr, nullptr},
    {"stepCount", W::Integer, 1614, 0, "2 .. 32767", "stepMode=3"},
    {"eccentricity", W::Number, 1616, 0, "0 .. 20000 (%)", nullptr},
    {"eccentricAngle", W::Number, 1619, 0, "-180 .. 180 (°)", nullptr},
    {"glowOn", W::Check, 1632, 0, nullptr, nullptr},
    {"glowWidth", W::Number, 1848, 0, "0 .. 20000 (%)", nullptr},
    {"glowCurve", W::Number, 1850, 0, "-100 .. 100 (%)", nullptr},
    {"glowContrast", W::Number, 1853, 0, "0 .. 100 (%)", nullptr},
    {"shadowOn", W::Check, 1621, 0, nullptr, nullptr},
    {"shadowDensity", W::Number, 1623, 0, "0 .. 100 (%)", "shadowOn=1"},
    {"shadowInvert", W::Check, 1608, 0, nullptr, nullptr},
    {"shadowOffset", W::Distance, 1626, 0, "0 .. 16383 pt", "shadowOn=1"},
    {"lightAngle", W::Number, 1630, 0, "-180 .. 180 (°)", "shadowOn=1"},
};

// feedMode is chosen before the feed and distance numbers. randomOn and the per-axis "On" boxes
// are clicked before the percentages they enable.
const LiveField kFrameFields[] = {
    {"hCount", W::Integer, 1548, 0, "1 .. 32767", nullptr},
    {"vCount", W::Integer, 1549, 0, "1 .. 32767", nullptr},
    {"reverseOrder", W::Check, 1571, 0, nullptr, nullptr},
    {"keepAngle", W::Check, 1563, 0, nullptr, nullptr},
    {"feedMode", W::Combo, 1550, 2, nullptr, nullptr},
    {"sideFeed", W::Number, 1553, 0, "0 .. 20000 (%)", "feedMode=0"},
    {"cornerFeed", W::Number, 1555, 0, "0 .. 20000 (%)", "feedMode=0"},
    {"sideDistance", W::Distance, 1554, 0, "0 .. 16383 pt", "feedMode=1"},
    {"cornerDistance", W::Distance, 1556, 0, "0 .. 16383 pt", "feedMode=1"},
    {"cornerOffset", W::Number, 1561, 0, "-100 .. 100 (%)", nullptr},
    {"placeCorners", W::Check, 1564, 0, nullptr, "cornerOffset=0"},
    {"direction", W::Radio, 1569, 2, nullptr, nullptr},
    {"randomOn", W::Check, 1593, 0, nullptr, nullptr},
    {"anchorHOn", W::Check, 1576, 0, nullptr, "randomOn=1"},
    {"anchorH", W::Number, 1574, 0, "0 .. 100 (%)", "randomOn=1 anchorHOn=1"},
    {"anchorVOn", W::Check, 1577, 0, nullptr, "randomOn=1"},
    {"anchorV", W::Number, 1578, 0, "0 .. 100 (%)", "randomOn=1 anchorVOn=1"},
    {"inHOn", W::Check, 1580, 0, nullptr, "randomOn=1"},
    {"inH", W::Number, 1581, 0, "0 .. 100 (%)", "randomOn=1 inHOn=1"},
    {"inVOn", W::Check, 1583, 0, nullptr, "randomOn=1"},
    {"inV", W::Number, 1584, 0, "0 .. 100 (%)", "randomOn=1 inVOn=1"},
    {"outHOn", W::Check, 1586, 0, nullptr, "randomOn=1"},
    {"outH", W::Number, 1587, 0, "0 .. 100 (%)", "randomOn=1 outHOn=1"},
    {"outVOn", W::Check, 1589, 0, nullptr, "randomOn=1"},
    {"outV", W::Number, 1590, 0, "0 .. 100 (%)", "randomOn=1 outVOn=1"},
    {"randomOrder", W::Check, 1592, 0, nullptr, "randomOn=1"},
};

// spacingMode is the only combo and goes first. The many On check boxes are clicked before any
// number is typed.
const LiveField kTilingFields[] = {
    {"columns", W::Integer, 1524, 0, "1 .. 32767", nullptr},
    {"rows", W::Integer, 1526, 0, "1 .. 32767", nullptr},
    {"spacingMode", W::Combo, 1536, 2, nullptr, nullptr},
    {"spacingH", W::Number, 1528, 0, "-20000 .. 20000 (%)", "spacingMode=0"},
    {"spacingV", W::Number, 1530, 0, "-20000 .. 20000 (%)", "spacingMode=0"},
    {"spacingHDistance", W::Distance, 1532, 0, "-16383 .. 16383 pt", "spacingMode=1"},
    {"spacingVDistance", W::Distance, 1534, 0, "-16383 .. 16383 pt", "spacingMode=1"},
    {"checkerboard", W::Check, 1707, 0, nullptr, nullptr},
    {"offsetDirection", W::Radio, 1836, 2, nullptr, nullptr},
    {"offsetOn", W::Check, 1863, 0, nullptr, nullptr},
    {"offset", W::Number, 1834, 0, "-20000 .. 20000 (%)", nullptr},
    {"cumulative", W::Check, 1838, 0, nullptr, "randomScaleOn=0"},
    {"randomScaleOn", W::Check, 1868, 0, nullptr, nullptr},
    {"randomScaleMin", W::Number, 1864, 0, "-20000 .. 20000 (%)", nullptr},
    {"randomScaleMax", W::Number, 1866, 0, "-20000 .. 20000 (%)", nullptr},
    {"mask", W::Check, 1870, 0, nullptr, nullptr},
    {"jitterOffsetHOn", W::Check, 1872, 0, nullptr, nullptr},
    {"jitterOffsetH", W::Number, 1890, 0, "0 .. 100 (%)", nullptr},
    {"jitterOffsetVOn", W::Check, 1876, 0, nullptr, nullptr},
    {"jitterOffsetV", W::Number, 1891, 0, "0 .. 100 (%)", nullptr},
    {"jitterSizeHOn", W::Check, 1877, 0, nullptr, nullptr},
    {"jitterSizeH", W::Number, 1892, 0, "0 .. 100 (%)", nullptr},
    {"jitterSizeVOn", W::Check, 1878, 0, nullptr, nullptr},
    {"jitterSizeV", W::Number, 1893, 0, "0 .. 100 (%)", nullptr},
    {"jitterAngleOn", W::Check, 1879, 0, nullptr, nullptr},
    {"jitterAngle", W::Number, 1894, 0, "0 .. 180 (°)", nullptr},
    {"scaleHOn", W::Check, 1871, 0, nullptr, nullptr},
    {"scaleH", W::Number, 1537, 0, "-20000 .. 20000 (%)", nullptr},
    {"scaleVOn", W::Check, 1873, 0, nullptr, nullptr},
    {"scaleV", W::Number, 1539, 0, "-20000 .. 20000 (%)", nullptr},
    {"resizeSpacing", W::Check, 1541, 0, nullptr, nullptr},
    {"rotateHOn", W::Check, 1874, 0, nullptr, nullptr},
    {"rotateH", W::Number, 1542, 0, "-36000 .. 36000 (°)", nullptr},
    {"rotateVOn", W::Check, 1875, 0, nullptr, nullptr},
    {"rotateV", W::Number, 1544, 0, "-36000 .. 36000 (°)", nullptr},
    {"overlapH", W::Radio, 1546, 2, nullptr, nullptr},
    {"overlapV", W::Radio, 1839, 2, nullptr, nullptr},
};

// Two Colour fields. fillColour clicks item 1374, or 1397 when that swatch is hidden; strokeColour
// clicks 1379 or 1398. swapTargets is pressed last, at stage 3.
const LiveField kTrailFields[] = {
    {"stacking", W::Radio, 1368, 2, nullptr, nullptr},
    {"startDensity", W::Number, 1400, 0, "0 .. 100 (%)", nullptr},
    {"steps", W::Integer, 1402, 0, "1 .. 32767", nullptr},
    {"spacing", W::Radio, 1370, 3, nullptr, nullptr},
    {"fill", W::Radio, 1375, 4, nullptr, nullptr},
    {"fillColour", W::Colour, 1374, 1397, nullptr, nullptr},
    {"stroke", W::Radio, 1380, 4, nullptr, nullptr},
    {"strokeColour", W::Colour, 1379, 1398, nullptr, nullptr},
    {"swapTargets", W::Press, 1924, 0, nullptr, nullptr},
    {"endDensity", W::Number, 1385, 0, "0 .. 100 (%)", nullptr},
    {"endOpacity", W::Number, 1387, 0, "0 .. 100 (%)", nullptr},
    {"rotation", W::Number, 1389, 0, "-36000 .. 36000 (°)", nullptr},
    {"scaleH", W::Number, 1391, 0, "-20000 .. 20000 (%)", nullptr},
    {"scaleV", W::Number, 1395, 0, "-20000 .. 20000 (%)", nullptr},
    {"centreAngle", W::Number, 1406, 0, "-180 .. 180 (°)", nullptr},
    {"centreDistance", W::Distance, 1408, 0, "0 .. 16383 pt", nullptr},
    {"showCentre", W::Check, 1862, 0, nullptr, nullptr},
    {"tailAngle", W::Number, 1412, 0, "-180 .. 180 (°)", nullptr},
    {"tailDistance", W::Distance, 1414, 0, "0 .. 16383 pt", nullptr},
};

// colourModel has needs set, so Stage puts it with the numbers at stage 2, after expandInstances
// and the jitter boxes are clicked. fadeColour names 1172 as both swatch and fallback, so the
// hidden case clicks the same item.
const LiveField kSymbolPathFields[] = {
    {"spacing", W::Number, 1170, 0, "0 .. 20000 (%)", nullptr},
    {"evenSpacing", W::Check, 1156, 0, nullptr, nullptr},
    {"size", W::Number, 1164, 0, "-20000 .. 20000 (%)", nullptr},
    {"scaleStrokes", W::Check, 1147, 0, nullptr, "expandInstances=1"},
    {"angle", W::Number, 1153, 0, "-180 .. 180 (°)", nullptr},
    {"direction", W::Radio, 1098, 3, nullptr, nullptr},
    {"stacking", W::Radio, 1102, 4, nullptr, nullptr},
    {"pathTransparent", W::Check, 1145, 0, nullptr, nullptr},
    {"expandInstances", W::Check, 1150, 0, nullptr, nullptr},
    {"sizeByStroke", W::Check, 1151, 0, nullptr, nullptr},
    {"referenceWidth", W::Distance, 1155, 0, "1 .. 1000 pt", "sizeByStroke=1"},
    {"endAdjust", W::Radio, 1829, 3, nullptr, nullptr},
    {"fade", W::Radio, 1266, 3, nullptr, nullptr},
    {"fadeSteps", W::Integer, 1159, 0, "1 .. 32767", "fade=2"},
    {"fadeOpacity", W::Check, 1111, 0, nullptr, "fade=1 or 2"},
    {"fadeToColour", W::Check, 1109, 0, nullptr, "fade=1 or 2 and expandInstances=1"},
    {"fadeColour", W::Colour, 1172, 1172, nullptr, "fade=1 or 2 and expandInstances=1"},
    {"randomness", W::Number, 1162, 0, "0 .. 100 (%)", nullptr},
    {"newSeeds", W::Press, 1948, 0, nullptr, nullptr},
    {"separateSizes", W::Press, 1101, 0, nullptr, nullptr},
    {"directionShift", W::Number, 1167, 0, "-180 .. 180 (°)", nullptr},
    {"period", W::Integer, 1154, 0, "2 .. 32767", nullptr},
    {"fillJitter", W::Check, 1107, 0, nullptr, "expandInstances=1"},
    {"strokeJitter", W::Check, 1108, 0, nullptr, "expandInstances=1"},
    {"colourModel", W::Combo, 1148, 3, nullptr, "expandInstances=1"},
    {"colourGray", W::Number, 1290, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=0"},
    {"colourR", W::Number, 1291, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=1"},
    {"colourG", W::Number, 1292, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=1"},
    {"colourB", W::Number, 1293, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=1"},
    {"colourC", W::Number, 1294, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=2"},
    {"colourM", W::Number, 1295, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=2"},
    {"colourY", W::Number, 1296, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=2"},
    {"colourK", W::Number, 1297, 0, "0 .. 100 (%)",
     "expandInstances=1, fillJitter=1 or strokeJitter=1, colourModel=2"},
    {"switchRandom", W::Check, 1112, 0, nullptr, nullptr},
    {"switchInvert", W::Check, 1134, 0, nullptr, "switchRandom=0"},
    {"switchSource", W::Radio, 1242, 4, nullptr, nullptr},
    {"spacingH", W::Number, 1160, 0, "-20000 .. 20000 (%)", nullptr},
    {"spacingHRandom", W::Check, 1113, 0, nullptr, nullptr},
    {"spacingHPlusMinus", W::Check, 1124, 0, nullptr, nullptr},
    {"spacingHInvert", W::Check, 1135, 0, nullptr, nullptr},
    {"spacingHSource", W::Radio, 1230, 4, nullptr, nullptr},
    {"spacingV", W::Number, 1161, 0, "-20000 .. 20000 (%)", nullptr},
    {"spacingVRandom", W::Check, 1114, 0, nullptr, nullptr},
    {"spacingVPlusMinus", W::Check, 1125, 0, nullptr, nullptr},
    {"spacingVInvert", W::Check, 1136, 0, nullptr, nullptr},
    {"spacingVSource", W::Radio, 1254, 4, nullptr, nullptr},
    {"sizeH", W::Number, 1168, 0, "-20000 .. 20000 (%)", nullptr},
    {"sizeHRandom", W::Check, 1115, 0, nullptr, nullptr},
    {"sizeHPlusMinus", W::Check, 1126, 0, nullptr, nullptr},
    {"sizeHInvert", W::Check, 1137, 0, nullptr, nullptr},
    {"sizeHSource", W::Radio, 1238, 4, nullptr, nullptr},
    {"sizeV", W::Number, 1169, 0, "-20000 .. 20000 (%)", "separateSizes"},
    {"sizeVRandom", W::Check, 1116, 0, nullptr, nullptr},
    {"sizeVPlusMinus", W::Check, 1127, 0, nullptr, nullptr},
    {"sizeVInvert", W::Check, 1138, 0, nullptr, nullptr},
    {"sizeVSource", W::Radio, 1262, 4, nullptr, "separateSizes"},
    {"shearH", W::Number, 1165, 0, "-20000 .. 20000 (%)", nullptr},
    {"shearHRandom", W::Check, 1117, 0, nullptr, nullptr},
    {"shearHPlusMinus", W::Check, 1128, 0, nullptr, nullptr},
    {"shearHInvert", W::Check, 1139, 0, nullptr, nullptr},
    {"shearHSource", W::Radio, 1234, 4, nullptr, nullptr},
    {"shearV", W::Number, 1166, 0, "-20000 .. 20000 (%)", nullptr},
    {"shearVRandom", W::Check, 1118, 0, nullptr, nullptr},
    {"shearVPlusMinus", W::Check, 1129, 0, nullptr, nullptr},
    {"shearVInvert", W::Check, 1140, 0, nullptr, nullptr},
    {"shearVSource", W::Radio, 1258, 4, nullptr, nullptr},
    {"turn", W::Number, 1163, 0, "-180 .. 180 (°)", nullptr},
    {"turnRandom", W::Check, 1119, 0, nullptr, nullptr},
    {"turnPlusMinus", W::Check, 1130, 0, nullptr, nullptr},
    {"turnInvert", W::Check, 1141, 0, nullptr, nullptr},
    {"turnSource", W::Radio, 1246, 4, nullptr, nullptr},
    {"distortionH", W::Number, 1157, 0, "-20000 .. 20000 (%)", "expandInstances=1"},
    {"distortionHPlusMinus", W::Check, 1131, 0, nullptr, "expandInstances=1"},
    {"distortionHInvert", W::Check, 1142, 0, nullptr, "expandInstances=1"},
    {"distortionHSource", W::Radio, 1226, 4, nullptr, "expandInstances=1"},
    {"distortionV", W::Number, 1158, 0, "-20000 .. 20000 (%)", "expandInstances=1"},
    {"distortionVPlusMinus", W::Check, 1132, 0, nullptr, "expandInstances=1"},
    {"distortionVInvert", W::Check, 1143, 0, nullptr, "expandInstances=1"},
    {"distortionVSource", W::Radio, 1250, 4, nullptr, "expandInstances=1"},
    {"colourRandom", W::Check, 1122, 0, nullptr, "expandInstances=1"},
    {"colourPlusMinus", W::Check, 1133, 0, nullptr, "expandInstances=1"},
    {"colourInvert", W::Check, 1144, 0, nullptr, "expandInstances=1"},
    {"colourSource", W::Radio, 1222, 4, nullptr, "expandInstances=1"},
};

// One live-object kind the command drives: its feature name, the menu item
// that opens its panel, the panel's dialog and the fields.
struct LiveKind {
    // Matched exactly, case included, by FindKind against the feature the command was given.
    const char* feature;
    // Passed to host.chooseMenu when the panel is closed or shows another kind.
    const char* menuKey;
    // Compared with platform::DialogTemplateId of the panel's view, to tell which kind the panel
    // currently shows.
    int dialog;
    // A view of one of the static tables above, so the LiveField pointers taken from it stay valid
    // for the whole run.
    std::span<const LiveField> fields;
};

// The order here is the order of names in KindNames and in the unknown-feature message; features
// are unique, so FindKind's first match is the only one.
const LiveKind kLiveKinds[] = {
    {"live-circle", "VERTiGON6_05", 670, kCircleFields},
    {"live-border", "VERTiGON6_13", 663, kBorderFields},
    {"live-galaxy", "VERTiGON6_04", 660, kGalaxyFields},
    {"live-explosion", "VERTiGON6_01", 659, kExplosionFields},
    {"live-cutout", "VERTiGON6_03", 666, kCutoutFields},
    {"live-shadow", "VERTiGON6_07", 665, kShadowFields},
    {"live-emboss", "VERTiGON6_02", 667, kEmbossFields},
    {"live-generation", "VERTiGON6_06", 669, kGenerationFields},
    {"live-reflections", "VERTiGON6_14", 668, kReflectionsFields},
    {"live-3dpath", "VERTiGON6_00", 658, k3DPathFields},
    {"live-neon", "VERTiGON6_11", 664, kNeonFields},
    {"live-frame", "VERTiGON6_12", 662, kFrameFields},
    {"live-tiling", "VERTiGON6_09", 661, kTilingFields},
    {"live-trail", "VERTiGON6_10", 656, kTrailFields},
    {"live-symbolpath", "VERTiGON6_08", 654, kSymbolPathFields},
};

// Linear scan over the fifteen kinds; returns a pointer into the static table, or nullptr for an
// unknown feature such as "live-Circle".
const LiveKind* FindKind(const std::string& feature) {
    for (const LiveKind& k : kLiveKinds)
        if (feature == k.feature)
            return &k;
    return nullptr;
}

// "live-circle, live-border".
std::string KindNames(const char* separator) {
    // Empty until the first name, which is how the loop knows not to put a separator before it.
    std::string names;
    for (const LiveKind& k : kLiveKinds)
        names += (names.empty() ? "" : separator) + std::string(k.feature);
    return names;
}

// The view the panel shows: the panel window's first child.
platform::WindowId PanelView(hostapp::Host& host) {
    // Null when no panel is registered under the key; a registered panel may still have window 0
    // before it is built, and both cases give 0.
    PanelHandleOpaque* panel = host.panels().find(kLivePanel);
    if (panel == nullptr || panel->window == 0)
        return 0;
    // The dialog view is taken to be the first child; a panel window with no children also yields
    // 0, which callers treat as "not showing".
    std::vector<platform::WindowId> children = platform::GetChildren(panel->window);
    return children.empty() ? 0 : children.front();
}

// The value as a whole number.
bool WholeNumber(const std::string& value, long& n) {
    // errno is cleared first, so an ERANGE left over from an earlier call cannot fail this one.
    char* end = nullptr;
    errno = 0;
    // n is written even when the text is rejected; Set relies on calling this without checking the
    // result, and only Radio and Combo use n after CheckValue has bounded it.
    n = std::strtol(value.c_str(), &end, 10);
    // The empty test is needed because strtol on "" leaves end at the terminator. "2" passes;
    // "2x", "" and "99999999999999999999" (ERANGE) fail. Leading spaces and a sign are accepted by
    // strtol.
    return !value.empty() && *end == '\0' && errno == 0;
}

// A number typed into a field: the panel limits it to the field's range, an
// infinity or an overflow ("1e400") to the nearer limit; NaN is refused.
bool TypedNumber(const std::string& value, bool whole) {
    char* end = nullptr;
    // strtod also parses "inf", "nan" and hexadecimal forms, so those reach the checks below
    // rather than failing here.
    const double v = std::strtod(value.c_str(), &end);
    // The whole text must be numeric; trailing characters such as "5 pt" are refused here, unlike
    // in NumberText.
    if (value.empty() || *end != '\0' || std::isnan(v))
        return false;
    // When whole is set, "3.0" passes and "3.5" fails. An infinity passes because the panel clamps
    // it; std::trunc(inf) equals inf, but the explicit test makes that intent hold.
    return !whole || std::isinf(v) || v == std::trunc(v);
}

// A number, and for a length an optional unit after it ("12", "1.5 mm").
bool NumberText(const std::string& value, bool unit) {
    char* end = nullptr;
    // Unlike TypedNumber, text may follow the number; the end == start test below is what rejects
    // text with no number at all.
    const double v = std::strtod(value.c_str(), &end);
    if (value.empty() || end == value.c_str() || std::isnan(v))
        return false;
    std::string rest = end;
    // Only plain spaces are skipped; a tab before the unit, or a space after it ("12 mm "), leaves
    // text that matches no unit.
    while (!rest.empty() && rest.front() == ' ')
        rest.erase(rest.begin());
    // A bare number is accepted whether or not units are allowed, so "12" is valid for both Number
    // and Distance.
    if (rest.empty())
        return true;
    static const char* const kUnits[] = {"pt",   "mm", "cm", "in", "inch", "\"", "pc",
                                         "pica", "px", "ft", "yd", "m",    "q",  "h"};
    // The unit is lowercased before lookup, so "MM" and "Pt" match; the table entries are all
    // lower case.
    std::string lower;
    for (char c : rest)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For Number fields (unit false), any trailing text fails, even a valid unit. Example: "1.5
    // mm" gives v = 1.5, rest " mm", then "mm", which is found, so a Distance accepts it.
    return unit && std::find(std::begin(kUnits), std::end(kUnits), lower) != std::end(kUnits);
}

// What a field takes, for the error text.
std::string Takes(const LiveField& f) {
    switch (f.way) {
    case W::Number:
        return std::string("a number, ") + f.range;
    case W::Integer:
        return std::string("a whole number, ") + f.range;
    case W::Distance:
        return std::string("a length (a number of points, or with a unit: mm, cm, in, ...), ") +
               f.range;
    case W::Check:
        return "0 or 1";
    case W::Radio:
    case W::Combo:
        // A radio group or combo of count items takes indices from zero, so count 9 shows "0 ..
        // 8".
        return "0 .. " + std::to_string(f.count - 1);
    case W::Press:
        return "1 (press) or 0";
    case W::Colour:
        return "a colour (\"gray K\", \"rgb R G B\", \"cmyk C M Y K\" with 0 .. 1 each, or "
               "#rrggbb)";
    }
    // Reached only if way holds a value that none of the cases name.
    return {};
}

// Checks a value before any gesture; an empty text when the field takes it.
std::string CheckValue(const LiveField& f, const std::string& value) {
    // Only the Radio and Combo cases use n, to bound the index.
    long n = 0;
    bool ok = false;
    switch (f.way) {
    case W::Number:
        // Number fields get NumberText without units, so "1e400" (infinity) passes and the panel
        // clamps it, while "12pt" fails.
        ok = NumberText(value, false);
        break;
    case W::Distance:
        ok = NumberText(value, true);
        break;
    case W::Integer:
        // Integer uses TypedNumber, which accepts "5.0" but refuses trailing text.
        ok = TypedNumber(value, true);
        break;
    case W::Check:
        ok = value == "0" || value == "1";
        break;
    case W::Radio:
    case W::Combo:
        ok = WholeNumber(value, n) && n >= 0 && n < f.count;
        break;
    case W::Press:
        // "0" is accepted for Press and Set then does nothing, so a caller can pass a button
        // explicitly without pressing it.
        ok = value == "0" || value == "1";
        break;
    case W::Colour: {
        // The parsed colour is discarded; only the check matters, because Set later queues the
        // original text as the picker's answer.
        VtgColor c{};
        ok = hostapp::ParseColorText(value, c);
        break;
    }
    }
    if (ok)
        return {};
    // Example: copies set to "x" gives: copies takes a whole number, 2 .. 32767, not "x".
    return std::string(f.field) + " takes " + Takes(f) + ", not \"" + value + "\"";
}

// One gesture on the panel's view: an empty text on success.
std::string Set(hostapp::Host& host, platform::WindowId view, const LiveField& f,
                const std::string& value) {
    long n = 0;
    // The result is ignored; CheckValue has already vetted the text, and n stays unused outside
    // Radio and Combo.
    WholeNumber(value, n);
    // Radio value 2 on spacing (control 1483) clicks item 1485; every other way uses control as it
    // is.
    int id = f.way == W::Radio ? f.control + static_cast<int>(n) : f.control;
    // The swatch is looked up first; only when it is hidden does Set switch to the item id held in
    // count.
    if (f.way == W::Colour && !platform::IsVisible(platform::GetItem(view, id)))
        id = f.count;
    platform::WindowId control = platform::GetItem(view, id);
    // GetItem gives 0 when the view has no item with that id.
    if (control == 0)
        return std::string("the panel has no control for ") + f.field;
    // A click toggles the box, so clicking one already in the wanted state would undo it. Because
    // this test comes before the enabled test, a disabled box already in that state is not an
    // error.
    if (f.way == W::Check && platform::IsChecked(control) == (value == "1"))
        return {}; // already so: nothing to click
    // Press with "0" returns before the enabled test, so it succeeds even on a disabled button.
    if (f.way == W::Press && value == "0")
        return {};
    if (!platform::IsEnabled(control))
        return std::string(f.field) + " cannot be set: its control is disabled" +
               (f.needs != nullptr ? std::string(" (it needs ") + f.needs + ")" : std::string());
    // Each platform::user gesture returns an empty text on success or a reason on failure.
    std::string why;
    switch (f.way) {
    case W::Number:
    case W::Integer:
    case W::Distance:
        // The text is typed as given, unit included; the panel interprets and clamps it.
        why = platform::user::Type(control, value);
        break;
    case W::Check:
    case W::Radio:
    case W::Press:
        why = platform::user::Click(control);
        break;
    case W::Combo:
        // The index is the value that CheckValue bounded to 0 .. count - 1.
        why = platform::user::Choose(control, static_cast<int>(n));
        break;
    case W::Colour: {
        // The picker opens on an Alt-click and takes the queued answer.
        hostapp::Answer answer;
        // The answer is queued before the click, so it is waiting when the picker asks for a
        // colour during that click.
        answer.kind = hostapp::Answer::Kind::Color;
        answer.text = value;
        host.user().queue(answer);
        platform::SetKeyDown(platform::Modifier::Alt, true);
        why = platform::user::Click(control);
        // Alt is released whether or not the click failed, so later gestures are not made with Alt
        // held.
        platform::SetKeyDown(platform::Modifier::Alt, false);
        break;
    }
    }
    // A failure is prefixed with the field, as "offset: reason"; success passes the empty text
    // through.
    return why.empty() ? why : std::string(f.field) + ": " + why;
}

// The order in which a user sets the fields: combo boxes first (a choice
// there may reset the others, as 3D Path's variant does), then radio
// buttons, check boxes and numbers (a combo box enabled by a setting with
// the numbers), so that a setting enables its controls
// before they are typed into (the given order is kept within each group).
int Stage(const LiveField& f) {
    // Stages run combos without needs at -1, radios at 0, check boxes at 1, and numbers, lengths,
    // colours and combos with needs at 2. Presses come last at 3. For Generation: feedMode, then
    // stacking, then count, distance and the rest in table order.
    switch (f.way) {
    case W::Combo:
        // A list that a check box enables comes after the check boxes.
        return f.needs == nullptr ? -1 : 2;
    case W::Radio:
        return 0;
    case W::Check:
        return 1;
    case W::Press:
        return 3;
    // Number, Integer, Distance and Colour all fall here, so a colour is picked after the check
    // boxes that enable it.
    default:
        return 2;
    }
}

} // namespace

// True only for one of the fifteen feature names in kLiveKinds, matched exactly.
bool IsLiveFeature(const std::string& feature) {
    return FindKind(feature) != nullptr;
}

// The same comma-separated list ApplyLiveObject quotes when a feature is unknown.
std::string LiveFeatureNames() {
    return KindNames(", ");
}

// Does as a user would. It validates every setting before touching the panel, sorts the settings
// into stages, has the panel read the selection and opens it on the kind. It then turns live
// update off, optionally loads defaults, makes each gesture, and presses Apply. Results are then
// checked through error alerts, plugin-art update and regeneration failures. The first failure
// returns its text; an empty text means success.
std::string ApplyLiveObject(hostapp::Host& host, hostapp::doc::Document& document,
                            const std::string& feature,
                            const std::vector<std::pair<std::string, std::string>>& settings,
                            bool reset) {
    const LiveKind* kind = FindKind(feature);
    if (kind == nullptr)
        return "\"" + feature + "\" is not a live object (" + KindNames(", ") + ")";
    // Each entry pairs a pointer into the kind's static table with its raw value text.
    std::vector<std::pair<const LiveField*, std::string>> steps;
    Settings named;
    // A nonempty text from PanelFieldNames is returned unchanged as the error.
    if (std::string why = PanelFieldNames(feature, settings, named); !why.empty())
        return why;
    for (const auto& [name, value] : named) {
        // The loop does not break, so if a table listed a name twice the later entry would be
        // used.
        const LiveField* f = nullptr;
        for (const LiveField& c : kind->fields)
            if (name == c.field)
                f = &c;
        if (f == nullptr) {
            // Field names joined by single spaces in table order, for the message.
            std::string names;
            for (const LiveField& c : kind->fields)
                names += (names.empty() ? "" : " ") + std::string(c.field);
            return feature + " has no field \"" + name + "\" (its fields: " + names + ")";
        }
        // Every value is checked in this loop, before any gesture, so one bad value leaves the
        // panel untouched.
        if (std::string why = CheckValue(*f, value); !why.empty())
            return why;
        steps.emplace_back(f, value);
    }
    // stable_sort keeps the table and request order within a stage; a plain sort could type a
    // number before the box that enables it.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        return Stage(*a.first) < Stage(*b.first);
    });
    // The panel reads the selection; one it could not read leaves its
    // buttons as they were, which is no answer.
    if (ErrorCode err = host.notify("Host Art Selection Changed Notifier", nullptr))
        return "the panel could not read the selection: " + hostapp::DescribeCode(err);
    // The panel opens for the kind, or switches to it from another kind.
    PanelHandleOpaque* panel = host.panels().find(kLivePanel);
    // The view of whatever kind the panel currently shows, or 0 if it is closed or unbuilt.
    platform::WindowId view = PanelView(host);
    // The menu is used when the panel is missing, hidden, viewless or showing another kind's
    // dialog; otherwise the open panel is reused as it is.
    if (panel == nullptr || !panel->shown || view == 0 ||
        platform::DialogTemplateId(view) != kind->dialog)
        if (ErrorCode err = host.chooseMenu(kind->menuKey))
            return "the panel did not open: " + hostapp::DescribeCode(err);
    // Re-read, because opening or switching may create or replace the view.
    view = PanelView(host);
    if (view == 0 || platform::DialogTemplateId(view) != kind->dialog)
        return "the live-object panel does not show " + feature;
    // Live update off: the values only take effect with Apply.
    platform::WindowId live = platform::GetItem(view, 1418);
    // Clicked only when checked, so the box ends unchecked either way.
    if (platform::IsChecked(live))
        platform::user::Click(live);
    // "初期設定" of the panel's flyout menu: the kind's built-in values.
    if (reset)
        if (ErrorCode err = host.chooseFlyoutItem(kLivePanel, 1))
            return "the panel's defaults did not load: " + hostapp::DescribeCode(err);
    // Gestures run in stage order; the first failure returns at once and leaves the earlier
    // settings on the panel.
    for (const auto& [f, value] : steps)
        if (std::string why = Set(host, view, *f, value); !why.empty())
            return why;
    // The button's failure shows as an error alert, which the user reads.
    const std::size_t errors = host.user().errorAlerts();
    // Item 1421 is taken to be Apply; a missing item skips the enabled test below.
    const platform::WindowId apply = platform::GetItem(view, 1421);
    // The panel enables Apply only for a selection with a source in it.
    if (apply != 0 && !platform::IsEnabled(apply))
        return "nothing selected is a path, compound path or text that " + feature +
               " can be made from (the panel's Apply button stays disabled)";
    // The click itself can fail, as for any gesture; its reason is returned without a field
    // prefix.
    if (std::string why = platform::user::Click(apply); !why.empty())
        return why;
    // Any new error alert during the click counts as failure, whatever its text.
    if (host.user().errorAlerts() != errors) {
        std::string text = host.user().lastAlert().value_or("");
        // Newlines in the alert become spaces so the returned message stays on one line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return "the live objects were not made: " + text;
    }
    // Brings the plugin art that changed up to date in the document before regeneration results
    // are read.
    if (ErrorCode err = hostapp::UpdateChangedPluginArt(host, document))
        return "the live object failed: " + hostapp::DescribeCode(err);
    // Only the first failure is reported, as the text FailedRegenerations gives.
    if (std::vector<std::string> failed = hostapp::FailedRegenerations(host, document);
        !failed.empty())
        return failed.front();
    // Empty means every step succeeded.
    return {};
}

// Tells the host the document is open and stops if any art already fails to regenerate. It then
// selects the requested ids and, for Symbol Path, symbols, applies the live object and renders the
// document's effects. Every failure is prefixed "apply: ".
std::string ApplyLiveToDocument(hostapp::Host& host, hostapp::doc::Document& document,
                                const std::string& feature, const CommandOptions& options,
                                const std::string& in) {
    // in is passed through as given.
    if (std::string why = TellDocumentOpened(host, in); !why.empty())
        return "apply: " + why;
    // A regeneration that already fails on the opened document stops the command before the panel
    // is used.
    if (std::vector<std::string> failed = hostapp::FailedRegenerations(host, document);
        !failed.empty())
        return "apply: " + failed.front();
    std::string reason;
    // SelectByIds fills reason when the ids cannot be selected.
    if (!SelectByIds(document, options.ids, reason))
        return "apply: " + reason;
    // The symbols a Symbol Path strews: those selected in the symbol panel.
    if (!options.symbols.empty() && feature != "live-symbolpath")
        return "apply: --symbols is for live-symbolpath only";
    // Symbols are selected after the art, and only for Symbol Path, as the check above ensures.
    if (!options.symbols.empty() && !hostapp::doc::SelectSymbols(document, options.symbols, reason))
        return "apply: " + reason;
    // reset is not passed here, so this call relies on the declaration's default for it.
    if (std::string why = ApplyLiveObject(host, document, feature, options.settings); !why.empty())
        return "apply: " + why;
    // The document's live effects show their results, those of the copies
    // the new object made of effected art too.
    if (ErrorCode err = hostapp::effects::RenderDocument(host, document))
        return "apply: an effect of the document failed: " + hostapp::DescribeCode(err);
    return {};
}

// Reads the SVG given by options.in, applies options.feature to it and saves. A read or apply
// failure goes to Fail, and the return value is whatever Fail or SaveResult gives.
int LiveApplyCommand(hostapp::Host& host, const CommandOptions& options) {
    // Set by ReadSvgFile on success; the read failure returns before it is used.
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    // Each stage is announced before it runs, so a failure follows the name of the stage it
    // happened in.
    ProgressStage("reading " + options.in);
    if (!hostapp::svg::ReadSvgFile(host.docs(), options.in, d, error))
        return Fail(error.message);
    // Set on the document after a successful read and before applying.
    d->oneShot = true;
    ProgressStage("applying " + options.feature);
    if (std::string why = ApplyLiveToDocument(host, *d, options.feature, options, options.in);
        !why.empty())
        return Fail(why);
    // Saving happens only after every apply step has returned an empty text.
    return SaveResult(*d, options);
}

} // namespace app
