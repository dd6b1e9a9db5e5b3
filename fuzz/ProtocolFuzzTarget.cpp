/*
 * Drives the decoders by two routes: with the payloads the reassembler delivers, and with the
 * whole stream as if it were one payload. Results are discarded, since only a decoder that fails
 * on the bytes matters.
 */
#include "ProtocolFuzzTarget.h"

#include "protocol/ExchangeRecords.h"
#include "protocol/FrameReassembler.h"
#include "protocol/RecordJson.h"

namespace quaylo::fuzz {

namespace {

// Each fold runs through the whole type list, so every payload is tried as each record first and
// then as a list of each, whatever it really holds.
template <typename... Records>
void decodeAll(QByteArrayView payload)
{
    (static_cast<void>(decodePayload<Records>(payload)), ...);
    (static_cast<void>(decodeList<Records>(payload)), ...);
}

void decodePayload(const QByteArray &payload)
{
    decodeAll<TSessionCostRec, TSessionInfoRec, TUserRec, TLoginRec, TMessageRec, TRegistrationRec, TCheckUserData,
              TUserCodeCreditRec, TAcceptCreditRec, TQuayloCode, TSaleRec, TOrderRec, TProductRec, TLogHistoryRec,
              TClientRec, TAppName, TFlatPricingRec>(payload);
    static_cast<void>(decodeCode(payload));
    static_cast<void>(decodeAmount(payload));
    static_cast<void>(json::describeTerminalMessage(payload));
}

} // namespace

std::size_t fuzzProtocolInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Widened before adding, so 255 gives 256 and 0 gives 1.
    const auto chunkSize = static_cast<qsizetype>(data[0]) + 1;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    FrameReassembler reassembler;
    std::size_t delivered = 0;
    const FrameReassembler::Deliver deliver = [&delivered](const QByteArray &payload) {
        ++delivered;
        decodePayload(payload);
    };
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        const auto result = reassembler.feed(stream.sliced(at, std::min(chunkSize, stream.size() - at)), deliver);
        if (result == FrameReassembler::Result::BrokenLink)
            break;
    }
    // Lets bytes that form no valid frame reach the decoders too; this pass is not counted in
    // delivered.
    decodePayload(stream.toByteArray());
    return delivered;
}

} // namespace quaylo::fuzz
