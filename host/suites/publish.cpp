/*
 * Registers every suite table of the host with a broker and copies strings out to callers'
 * buffers. PublishCoreSuites calls each suite file's publish function in one fixed sequence.
 * CopyOut is shared by the suites that hand text back to callers.
 */
#include "host/host.hpp"
#include "host/suites/suites.hpp"

namespace hostapp {

void PublishCoreSuites(SuiteBroker& broker) {
    PublishBaseSuites(broker);
    PublishUserSuite(broker);
    PublishFileSuites(broker);
    PublishMemorySuite(broker);
    PublishBezierSuite(broker);
    PublishMathSuite(broker);
    PublishArtSuite(broker);
    PublishPathSuite(broker);
    PublishDocumentSuite(broker);
    PublishDictionarySuite(broker);
    PublishUndoSuite(broker);
    PublishPaintStyleSuite(broker);
    PublishRegistrationSuites(broker);
    PublishLiveEffectEditSuite(broker);
    PublishPanelSuite(broker);
    PublishPreferencesSuite(broker);
    PublishPluginGroupSuite(broker);
    PublishActionSuite(broker);
    PublishPathfinderSuite(broker);
    PublishArtConverterSuite(broker);
    PublishSymbolSuites(broker);
}

// Keeps at most size - 1 bytes and moves the cut back past any UTF-8 continuation bytes. For
// example, "aé" (bytes 61 C3 A9) with size 3 gives n = 2, where byte A9 is a continuation, so n
// becomes 1 and only "a" is written, followed by the terminator.
ErrorCode CopyOut(const std::string& text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return kBufferTooSmallErr;
    std::size_t n = text.size();
    ErrorCode result = kNoErr;
    // The earlier check that size is not zero keeps size - 1 from wrapping around.
    if (n > size - 1) {
        n = size - 1;
        // Step back over continuation bytes so that no character is split.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        result = kBufferTooSmallErr;
    }
    text.copy(buffer, n);
    buffer[n] = '\0';
    return result;
}

} // namespace hostapp
