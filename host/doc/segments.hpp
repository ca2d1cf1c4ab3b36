// segments.hpp - a path's segments, made from the file's path data when
// something first looks at them. Reading a file checks every path's data
// but parses a plain one only on first use: a file that is opened and
// saved again (or whose art a feature leaves alone) never pays for points
// nobody looks at, and undo copies of such a path share its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "host/api/vtg_path_suite.h"

namespace hostapp::doc {

// Path data checked on reading and not parsed yet.
class PendingSegments {
public:
    virtual ~PendingSegments() = default;
    // How many segments `load` makes.
    virtual size_t count() const = 0;
    // Makes the segments as reading them at once would have. Never fails:
    // the data was checked when the file was read.
    virtual void load(std::vector<PathSegment>& out) const = 0;
    // What stands for these segments, as read, in a fingerprint.
    virtual const void* token() const = 0;
};

// A vector of segments with the interface its users need, loading pending
// path data on the first access. Copies share what is still pending.
// Loading happens in const accessors too: like the rest of a document, a
// list is used by one thread at a time.
class Segments {
public:
    using value_type = PathSegment;
    using iterator = std::vector<PathSegment>::iterator;
    using const_iterator = std::vector<PathSegment>::const_iterator;

    Segments() = default;
    Segments(std::vector<PathSegment> v) noexcept : v_(std::move(v)) {}
    Segments(std::initializer_list<PathSegment> v) : v_(v) {}
    explicit Segments(std::shared_ptr<const PendingSegments> pending)
        : pending_(std::move(pending)) {}

    Segments& operator=(std::vector<PathSegment> v) noexcept {
        v_ = std::move(v);
        pending_.reset();
        origin_.reset();
        return *this;
    }
    Segments& operator=(std::initializer_list<PathSegment> v) {
        return *this = std::vector<PathSegment>(v);
    }

    std::vector<PathSegment>& vec() {
        load();
        return v_;
    }
    const std::vector<PathSegment>& vec() const {
        load();
        return v_;
    }
    operator std::vector<PathSegment>&() { return vec(); }
    operator const std::vector<PathSegment>&() const { return vec(); }

    size_t size() const { return pending_ ? pending_->count() : v_.size(); }
    bool empty() const { return size() == 0; }
    PathSegment& operator[](size_t i) { return vec()[i]; }
    const PathSegment& operator[](size_t i) const { return vec()[i]; }
    PathSegment& at(size_t i) { return vec().at(i); }
    const PathSegment& at(size_t i) const { return vec().at(i); }
    PathSegment& front() { return vec().front(); }
    const PathSegment& front() const { return vec().front(); }
    PathSegment& back() { return vec().back(); }
    const PathSegment& back() const { return vec().back(); }
    PathSegment* data() { return vec().data(); }
    const PathSegment* data() const { return vec().data(); }
    iterator begin() { return vec().begin(); }
    iterator end() { return vec().end(); }
    const_iterator begin() const { return vec().begin(); }
    const_iterator end() const { return vec().end(); }

    void push_back(const PathSegment& s) { vec().push_back(s); }
    void resize(size_t n) { vec().resize(n); }
    void resize(size_t n, const PathSegment& s) { vec().resize(n, s); }
    void clear() { *this = std::vector<PathSegment>(); }

    // Whether the data is still waiting to be parsed.
    bool pending() const { return pending_ != nullptr; }
    // While the segments are what the path data they came from gave (not
    // yet loaded, or loaded and unchanged since), that data's token; else
    // null. A fingerprint of unchanged segments takes it, so that telling
    // whether art is as read needs no parsing.
    const void* asRead() const;

private:
    void load() const {
        if (pending_)
            loadPending();
    }
    void loadPending() const;

    mutable std::vector<PathSegment> v_;
    mutable std::shared_ptr<const PendingSegments> pending_;
    // Where loaded segments came from, and a hash of them as loaded.
    mutable std::shared_ptr<const PendingSegments> origin_;
    mutable uint64_t loadedHash_ = 0;
};

} // namespace hostapp::doc
