#include "host/doc/segments.hpp"

#include <bit>

namespace hostapp::doc {

namespace {

// Every bit of every segment: telling loaded segments that changed from
// those that did not. Four independent chains, which the processor runs
// side by side.
uint64_t Hash(const std::vector<PathSegment>& g) {
    struct Lane {
        uint64_t h;
        void add(uint64_t v) {
            h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        }
        void add(VtgPoint p) {
            add(std::bit_cast<uint64_t>(p.x));
            add(std::bit_cast<uint64_t>(p.y));
        }
    };
    Lane lanes[4] = {{0x9E3779B97F4A7C15ULL ^ g.size()}, {1}, {2}, {3}};
    for (const PathSegment& s : g) {
        lanes[0].add(s.anchor);
        lanes[1].add(s.in);
        lanes[2].add(s.out);
        lanes[3].add(static_cast<uint64_t>(static_cast<uint32_t>(s.corner)));
    }
    for (int i = 1; i < 4; ++i)
        lanes[0].add(lanes[i].h);
    return lanes[0].h;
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
