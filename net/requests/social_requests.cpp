// Chat lines, the pilot's on/off flags and map bookmarks.

#include <algorithm>
#include <array>
#include <cstring>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/requests/station_requests.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

// Exclusive bounds: slots run from 0 to 31 and zone kinds from 0 to 5.
constexpr uint8_t kBookmarkSlots = 32;
constexpr uint8_t kBookmarkZoneKinds = 6;
constexpr float kBookmarkCoordinateLimit = 1000000.0f;
// The name follows the second coordinate directly: that float starts at 10 and takes 4 bytes, so
// the name covers bytes 14 to 46.
constexpr size_t kBookmarkNameOffset = 14;
constexpr size_t kBookmarkNameBytes = 33;
constexpr uint8_t kBookmarkSave = 1;
constexpr uint8_t kBookmarkDelete = 2;

}  // namespace

// The coordinates are stored as raw float bits at 6 and 10, so they are turned back into floats
// before their size is tested. sendBookmarkRequest uses this for saves.
bool isValidBookmarkEntry(std::span<const uint8_t, kBookmarkEntryBytes> entry) {
    return loadU8<0>(entry) < kBookmarkSlots && loadU8<1>(entry) < kBookmarkZoneKinds &&
           finiteMagnitude(std::bit_cast<float>(loadU32<6>(entry)), kBookmarkCoordinateLimit) &&
           finiteMagnitude(std::bit_cast<float>(loadU32<10>(entry)), kBookmarkCoordinateLimit) &&
           isPrintableTextNulPadded(fieldBytes<kBookmarkNameOffset, kBookmarkNameBytes>(entry),
                                    false);
}

// Returns the sequence as the request id, or 0 when nothing was sent. Empty text leaves before a
// sequence is taken; the later refusals have used one, since the message is built first and
// checked in its final form.
uint32_t NetworkClient::sendChat(std::string_view text, uint8_t channel, std::string_view recipient,
                                 const SharedLocation& location) {
    if (text.empty()) return 0;
    Impl& net = *impl_;
    const uint32_t sequence = net.nextRequestSequence(MessageType::ChatSend);

    // Longer texts are cut here; the chat line refuses them before they get this far.
    const std::string_view sentText = text.substr(0, kChatSendTextChars);
    const std::string_view sentRecipient = recipient.substr(0, kChatRecipientChars);
    MessageImage<MessageType::ChatSend> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ChatSend);
    out.u32(sequence);
    out.u8(channel);
    // From here the fields are copied straight into the image behind the writer's position, in the
    // order recipient, text, location. The zeroed image supplies the padding, so each copy must
    // stay within its own field.
    const auto recipientField = std::span(m).subspan(out.position(), kPilotNameFieldBytes);
    std::copy(sentRecipient.begin(), sentRecipient.end(), recipientField.begin());
    const auto textField = recipientField.data() + kPilotNameFieldBytes;
    std::copy(sentText.begin(), sentText.end(), textField);
    std::copy(location.begin(), location.end(), textField + kChatTextBytes);

    if (sequence == 0 || channel > kHighestChatSendChannel || !isValidSharedLocation(location))
        return 0;
    // A NUL or control byte inside would send a shorter text or name than the pilot typed.
    if (!isPrintableAscii(sentText) || !isPrintableAscii(sentRecipient) ||
        !isValidChatText(std::span<const uint8_t>(textField, kChatTextBytes)))
        return 0;
    // A direct line needs a valid pilot name, and any other channel needs an empty recipient: a
    // name left over from an earlier direct line makes the request fail instead of being ignored.
    if (channel == kChatChannelDirect ? !isValidPilotNameField(recipientField)
                                      : !allZero(recipientField))
        return 0;
    if (!net.requestLinkReady()) return 0;
    return Impl::requestIdOf(net.sendRequest(m), sequence);
}

// Flags other than 0 and 1 are refused before a sequence is taken, so a bad set leaves no gap in
// the numbering.
uint32_t NetworkClient::sendPilotFlagsUpdate(const PilotFlagBytes& flags) {
    Impl& net = *impl_;
    if (net.connectionState != ConnectionState::NetOnline ||
        std::any_of(flags.begin(), flags.end(), [](uint8_t f) { return f > 1; }))
        return 0;
    const uint32_t sequence = net.nextRequestSequence(MessageType::PilotFlagsUpdate);
    MessageImage<MessageType::PilotFlagsUpdate> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::PilotFlagsUpdate);
    out.u32(sequence);
    out.bytes(flags);
    // Without a connection the transport refuses, and the result is 0.
    return Impl::requestIdOf(net.sendRequest(m), sequence);
}

// Stamps the caller's image, then checks it by operation. The image keeps the new sequence even
// when the answer is 0.
uint32_t NetworkClient::sendBookmarkRequest(BookmarkRequestImage& request) {
    Impl& net = *impl_;
    if (net.connectionState != ConnectionState::NetOnline) return 0;
    const uint32_t sequence = net.nextRequestSequence(MessageType::BookmarkRequest);
    // Only 4 bytes are opened for writing: this request carries a sequence but no zone instance at
    // this place, unlike a market order.
    ByteWriter out{std::span<uint8_t>(request).subspan(kRequestSequenceOffset, 4)};
    out.u32(sequence);
    const uint8_t operation = request[kBookmarkOperationOffset];
    const auto entry =
        std::span<const uint8_t>(request).subspan<kBookmarkEntryOffset, kBookmarkEntryBytes>();
    if (sequence == 0 || operation > kHighestBookmarkOperation) return 0;
    // A save must have a valid entry throughout. A delete needs just the slot, so the rest of its
    // entry may hold anything; slot 31 passes and 32 does not.
    if (operation == kBookmarkSave && !isValidBookmarkEntry(entry)) return 0;
    if (operation == kBookmarkDelete && loadU8<0>(entry) >= kBookmarkSlots) return 0;
    return Impl::requestIdOf(net.sendRequest(request), sequence);
}

}  // namespace halcyra
