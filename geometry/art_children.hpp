// art_children.hpp - the children of a piece of art in the host's order: a
// range for loops that stop early, a visitor for plain walks, a paired walk
// for a tree and its copy, and a list for walks that change the tree.
#pragma once

#include <vector>

#include "core/suite_set.hpp"

namespace vtg {

// The children of `container`, first to last. A host failure ends the walk
// and is kept in error(): check it after the loop. The next child is asked
// for only after the loop body ran, so the body must not delete, move or
// insert children (list them first with ListChildren).
class ArtChildren {
public:
    explicit ArtChildren(ArtHandle container) : container_(container) {}

    class Iterator {
    public:
        Iterator() = default;
        Iterator(ArtChildren* walk, ArtHandle art) : walk_(walk), art_(art) {}
        ArtHandle operator*() const { return art_; }
        Iterator& operator++() {
            ArtHandle next = nullptr;
            if (ErrorCode err = sArt->GetArtNextSibling(art_, &next)) {
                walk_->error_ = err;
                next = nullptr;
            }
            art_ = next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return art_ == other.art_; }

    private:
        ArtChildren* walk_ = nullptr;
        ArtHandle art_ = nullptr;
    };

    Iterator begin() {
        ArtHandle first = nullptr;
        if (ErrorCode err = sArt->GetArtFirstChild(container_, &first)) {
            error_ = err;
            first = nullptr;
        }
        return {this, first};
    }
    Iterator end() { return {}; }

    // 0, or the host's failure that ended the walk.
    ErrorCode error() const { return error_; }

private:
    ArtHandle container_;
    ErrorCode error_ = kNoErr;
};

// Calls each(child) (returning an ErrorCode) for every child of `container`;
// stops at and returns the first error, its own or the host's.
template <typename Each> ErrorCode ForEachChild(ArtHandle container, Each&& each) {
    ArtChildren children(container);
    for (ArtHandle child : children)
        if (ErrorCode err = each(child))
            return err;
    return children.error();
}

// Walks the children of `a` and `b` in step, each(childOfA, childOfB), as
// long as both have one: a tree and its copy. Stops at the first error.
template <typename Each> ErrorCode ForEachChildPair(ArtHandle a, ArtHandle b, Each&& each) {
    ArtChildren first(a), second(b);
    for (auto i = first.begin(), j = second.begin(); i != first.end() && j != second.end();
         ++i, ++j)
        if (ErrorCode err = each(*i, *j))
            return err;
    return first.error() != kNoErr ? first.error() : second.error();
}

// The children of `container` as they are now, for a walk whose body deletes
// or inserts art. `children` is cleared first.
inline ErrorCode ListChildren(ArtHandle container, std::vector<ArtHandle>& children) {
    children.clear();
    return ForEachChild(container, [&](ArtHandle child) {
        children.push_back(child);
        return kNoErr;
    });
}

} // namespace vtg
