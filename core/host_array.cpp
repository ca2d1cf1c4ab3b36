/*
 * Takes and returns the named host memory blocks behind HostArray through the memory suite. Counts
 * whose byte size would pass 0x7FFFFFFF are refused.
 */
#include "core/host_array.hpp"

#include "core/suite_set.hpp"

namespace vtg {

ErrorCode AllocateTable(const char* name, std::int64_t count, std::size_t size, void** block) {
    *block = nullptr;
    if (sMemory == nullptr)
        return kSuiteNotFoundErr;
    // The size in 64 bits: a stored count can never wrap it.
    if (count < 1 || size == 0 || count > 0x7FFFFFFF / static_cast<std::int64_t>(size))
        return kOutOfMemoryErr;
    // The earlier check keeps count × size at most 0x7FFFFFFF. For example, size 16 allows up to
    // 134 217 727 entries.
    const std::int64_t bytes = count * static_cast<std::int64_t>(size);
    // A host that reports success but gives back null is treated as out of memory.
    if (sMemory->AllocateBlock(name, static_cast<size_t>(bytes), block) != kNoErr ||
        *block == nullptr) {
        *block = nullptr;
        return kOutOfMemoryErr;
    }
    return kNoErr;
}

void FreeTable(void* block) {
    if (block != nullptr && sMemory != nullptr)
        sMemory->FreeBlock(block);
}

} // namespace vtg
