#include "host/doc/segments.hpp"

#include <bit>

namespace hostapp::doc {

namespace {

// Every bit of every segment: telling loaded segments that changed from
// those that did not.
uint64_t Hash(const std::vector<PathSegment>& g) {
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ g.size();
    const auto add = [&h](uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    };
    for (const PathSegment& s : g) {
        for (double v : {s.anchor.x, s.anchor.y, s.in.x, s.in.y, s.out.x, s.out.y})
            add(std::bit_cast<uint64_t>(v));
        add(static_cast<uint64_t>(static_cast<uint32_t>(s.corner)));
    }
    return h;
}

} // namespace

void Segments::loadPending() const {
    std::vector<PathSegment> made;
    pending_->load(made);
    v_ = std::move(made);
    loadedHash_ = Hash(v_);
    origin_ = std::move(pending_);
    pending_.reset();
}

const void* Segments::asRead() const {
    if (pending_)
        return pending_->token();
    if (origin_ && Hash(v_) == loadedHash_)
        return origin_->token();
    return nullptr;
}

} // namespace hostapp::doc
