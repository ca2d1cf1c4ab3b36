// host_array.hpp - working arrays in named host memory blocks: the host
// accounts for them by name, can fail them on purpose, and they are freed on
// every path out of the routine that took them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/api/vtg_base.h"

namespace vtg {

// A named host block of `count` entries of `size` bytes, sized in 64 bits:
// kOutOfMemoryErr for a count whose size cannot be held in an int32 or
// allocated (nothing is taken then). `count` must be at least 1.
ErrorCode AllocateTable(const char* name, std::int64_t count, std::size_t size, void** block);
// Gives a block taken from the host back; null does nothing.
void FreeTable(void* block);

// An array of plain records in one named host block. The contents are not
// initialised; Reserve keeps the block when it already holds enough.
template <typename T> class HostArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit HostArray(const char* name) : name_(name) {}
    ~HostArray() { FreeTable(items_); }
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;

    ErrorCode Reserve(std::size_t count) {
        if (count <= capacity_)
            return kNoErr;
        FreeTable(items_);
        items_ = nullptr;
        capacity_ = 0;
        void* block = nullptr;
        if (ErrorCode err =
                AllocateTable(name_, static_cast<std::int64_t>(count), sizeof(T), &block))
            return err;
        items_ = static_cast<T*>(block);
        capacity_ = count;
        return kNoErr;
    }

    T* data() const { return items_; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t i) const { return items_[i]; }

private:
    const char* name_;
    T* items_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace vtg
