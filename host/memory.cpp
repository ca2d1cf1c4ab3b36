#include "host/memory.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hostapp {

namespace {

// Large blocks (a plug-in's 32 000-segment work arrays, taken for every path)
// get pages of their own: they are zero without being filled, and only the
// pages a plug-in touches cost anything. The heap would clear the whole block
// each time once it reuses freed memory. Under the address sanitizer every
// block stays a checked heap block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
#else
constexpr bool kMapLargeBlocks = true;
#endif
constexpr std::size_t kMappedBlockSize = std::size_t{1} << 20;

bool MappedBlock(std::size_t size) {
    return kMapLargeBlocks && size >= kMappedBlockSize;
}

// A zeroed block of `size` bytes (one at least); null when there is no memory.
void* TakeBlock(std::size_t size) {
    if (!MappedBlock(size))
        return std::calloc(1, size == 0 ? 1 : size);
    void* ptr = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return ptr == MAP_FAILED ? nullptr : ptr;
}

void GiveBack(void* ptr, std::size_t size, bool mapped) {
    if (mapped)
        munmap(ptr, size);
    else
        std::free(ptr);
}

} // namespace

Memory::~Memory() {
    // Blocks a plug-in leaked are still given back to the system.
    for (auto& [ptr, block] : blocks_)
        GiveBack(ptr, block.size, block.mapped);
}

bool Memory::injectFault(const char* name) {
    ++requests_;
    bool fail = failName_ && name != nullptr && *failName_ == name;
    if (failCountdown_ > 0 && --failCountdown_ == 0)
        fail = true;
    if (fail)
        injected_.emplace_back(requests_, name != nullptr ? name : "");
    return fail;
}

ErrorCode Memory::allocate(const char* name, std::size_t size, void** block) {
    if (block == nullptr)
        return kBadParameterErr;
    *block = nullptr;
    if (injectFault(name)) {
        ++refusals_;
        return kOutOfMemoryErr;
    }
    // One byte at least, so that every block has its own address.
    void* ptr = TakeBlock(size);
    if (ptr == nullptr) {
        ++refusals_;
        return kOutOfMemoryErr;
    }
    blocks_[ptr] = Block{name != nullptr ? name : "", size, MappedBlock(size)};
    *block = ptr;
    return kNoErr;
}

ErrorCode Memory::resize(void* block, std::size_t size, const char* name, void** resized) {
    if (resized == nullptr)
        return kBadParameterErr;
    if (block == nullptr)
        return allocate(name, size, resized);
    auto it = blocks_.find(block);
    if (it == blocks_.end())
        return kBadParameterErr;
    if (injectFault(name)) {
        ++refusals_;
        return kOutOfMemoryErr;
    }
    const std::size_t old = it->second.size;
    const bool wasMapped = it->second.mapped;
    void* ptr = nullptr;
    if (!wasMapped && !MappedBlock(size)) {
        ptr = std::realloc(block, size == 0 ? 1 : size);
        if (ptr != nullptr && size > old)
            std::memset(static_cast<char*>(ptr) + old, 0, size - old);
    } else if ((ptr = TakeBlock(size)) != nullptr) {
        std::memcpy(ptr, block, std::min(old, size));
        GiveBack(block, old, wasMapped);
    }
    if (ptr == nullptr) {
        ++refusals_;
        return kOutOfMemoryErr;
    }
    blocks_.erase(it);
    blocks_[ptr] = Block{name != nullptr ? name : "", size, MappedBlock(size)};
    *resized = ptr;
    return kNoErr;
}

ErrorCode Memory::free(void* block) {
    if (block == nullptr)
        return kNoErr;
    auto it = blocks_.find(block);
    if (it == blocks_.end())
        return kBadParameterErr;
    GiveBack(block, it->second.size, it->second.mapped);
    blocks_.erase(it);
    return kNoErr;
}

Memory::Usage Memory::total() const {
    Usage u;
    for (const auto& [ptr, block] : blocks_) {
        ++u.blocks;
        u.bytes += block.size;
    }
    return u;
}

Memory::Usage Memory::usage(const std::string& name) const {
    Usage u;
    for (const auto& [ptr, block] : blocks_)
        if (block.name == name) {
            ++u.blocks;
            u.bytes += block.size;
        }
    return u;
}

std::map<std::string, Memory::Usage> Memory::usageByName() const {
    std::map<std::string, Usage> out;
    for (const auto& [ptr, block] : blocks_) {
        auto& u = out[block.name];
        ++u.blocks;
        u.bytes += block.size;
    }
    return out;
}

} // namespace hostapp
