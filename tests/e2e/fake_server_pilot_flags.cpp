/*
 * Stores pilot flags by name and converts them between messages and a log line; the update and the
 * state share the sequence and flag offsets, and the state adds a closing byte at 17.
 */
#include "tests/e2e/fake_server_pilot_flags.h"

#include "rules/byte_codec.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr size_t kSequenceOffset = 8;
constexpr size_t kFlagsOffset = 12;
constexpr size_t kAcceptedOffset = 17;
constexpr size_t kUpdateSize = 17;
constexpr size_t kStateSize = 18;

}  // namespace

GuideFlags& PilotFlagsBook::of(const std::string& pilot) {
    // An existing entry is kept as it is; the defaults go in only when the name is new.
    return byPilot.try_emplace(pilot, GuideFlags{0, 0, 0, 0, 1}).first->second;
}

std::vector<uint8_t> pilotFlagsStateMessage(uint32_t sequence, const GuideFlags& flags) {
    MessageBuilder state(MessageType::PilotFlagsState, kStateSize);
    state.u32(kSequenceOffset, sequence);
    for (size_t i = 0; i < flags.size(); ++i)
        state.u8(kFlagsOffset + i, flags[i] ? 1 : 0);
    state.u8(kAcceptedOffset, 1);
    return state.bytes;
}

bool readPilotFlagsUpdate(std::span<const uint8_t> message, uint32_t* sequence, GuideFlags* flags) {
    // The exact size, 12 + 5 flags, keeps the reads below in bounds; on failure neither output is
    // touched.
    if (message.size() != kUpdateSize) return false;
    *sequence = loadU32At(message, kSequenceOffset);
    for (size_t i = 0; i < flags->size(); ++i)
        (*flags)[i] = message[kFlagsOffset + i] ? 1 : 0;
    return true;
}

std::string pilotFlagsLine(const GuideFlags& flags) {
    std::string line = "pilot_flags seen=";
    for (size_t i = 0; i < 4; ++i) {
        if (i) line += ',';
        line += static_cast<char>('0' + flags[i]);
    }
    line += " automatic=";
    line += static_cast<char>('0' + flags[4]);
    return line;
}

}  // namespace halcyra::testing
