// svg_text.hpp - SVG text read into documents and the art found in them,
// for the tests of the SVG reader and writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/doc/art.hpp"
#include "host/svg/svg.hpp"

namespace vtgtest {

// The source tree (VTG_SOURCE_DIR overrides the one built from).
inline std::string SourceDir() {
    const char* d = std::getenv("VTG_SOURCE_DIR");
    return d != nullptr ? d : VTG_TEST_SOURCE_DIR;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The document read from `text` (a failure fails the test and gives null);
// the reader's error in `out` when asked.
inline hostapp::doc::Document* Read(hostapp::doc::DocStore& store, const std::string& text,
                                    hostapp::svg::SvgError* out = nullptr) {
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError err;
    EXPECT_TRUE(hostapp::svg::ReadSvgText(store, text, "test.svg", d, err)) << err.message;
    if (out != nullptr)
        *out = err;
    return d;
}

// The art with this id, searched through every layer; null when none.
inline hostapp::doc::ArtNode* Find(hostapp::doc::Document& d, const std::string& id) {
    hostapp::doc::ArtNode* found = nullptr;
    for (auto* l : d.layers)
        hostapp::doc::Walk(l->group, true, [&](hostapp::doc::ArtNode* a) {
            if (found == nullptr && a->s.name == id)
                found = a;
            return found == nullptr;
        });
    return found;
}

// A whole SVG file around `body`.
inline std::string Svg(const std::string& body,
                       const std::string& root = "viewBox=\"0 0 100 50\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
}

} // namespace vtgtest
