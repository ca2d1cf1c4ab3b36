// A libFuzzer target for the reader of a live object's private data (the
// parameter record a document stores with it): the first byte chooses the
// kind, the rest is the record. Whatever it reads must write back as a
// record that reads and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "params/live_params.hpp"
#include "params/preset_library.hpp"
#include "params/preset_text.hpp"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "privdata_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A block of `kind` with its defaults, read from `record`.
std::vector<std::max_align_t> Read(const vtg::PresetType& type, std::string_view record, int kind) {
    std::vector<std::max_align_t> block(type.blockSize / sizeof(std::max_align_t) + 1);
    vtg::InitParamBlock(type, block.data());
    if (!vtg::ReadLiveObjectRecord(record, block.data(), kind))
        Fault("a live-object kind is not known", std::to_string(kind));
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The plug-in refuses longer private data before reading it.
    if (size < 1 || size - 1 > vtg::kMaxRecordBytes)
        return 0;
    const int kind = data[0] % vtg::kLiveObjectKindCount;
    const vtg::PresetType* type = vtg::PresetTypeOfKind(kind);
    if (type == nullptr)
        return 0; // a kind without parameters
    // A copy of exactly the record's bytes: the sanitizer sees any read past it.
    std::unique_ptr<char[]> text(new char[size]);
    for (size_t i = 1; i < size; ++i)
        text[i - 1] = static_cast<char>(data[i]);
    auto block = Read(*type, std::string_view(text.get(), size - 1), kind);
    std::string written;
    vtg::WriteLiveObjectRecord(written, block.data(), kind);
    auto back = Read(*type, written, kind);
    std::string again;
    vtg::WriteLiveObjectRecord(again, back.data(), kind);
    if (again != written)
        Fault("private data writes differently once read back", written + "\n----\n" + again);
    return 0;
}
