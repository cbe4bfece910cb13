#pragma once
// net/requests/: the requests the client sends, all through one request link, and the flight-input
// history. May include: net/, rules/ and the transport (platform/transport/).
//
// The requests a pilot makes outside of flight (casino, account starbase, market, depot, hangar,
// bookmarks, chat, squad, modes and the escort lobby, pilot flags, logout): the prepared images
// the screens fill, and the field checks the senders apply before anything leaves the client.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/messages/economy_messages.h"
#include "net/wire/message_images.h"
#include "net/wire/request_formats.h"

namespace halcyra {

struct ShipRecord;

// The location a chat line may carry: all zero when none is attached.
using SharedLocation = std::array<uint8_t, kSharedLocationSize>;

// Images the screens prepare and the senders complete with the sequence (and zone instance).
using MarketOrderImage = MessageImage<MessageType::MarketOrder>;
using DepotRequestImage = MessageImage<MessageType::DepotRequest>;
using BookmarkRequestImage = MessageImage<MessageType::BookmarkRequest>;

// The autopilot state the logout request carries, mirrored back by the server in OwnShipState.
inline constexpr size_t kAutopilotStateBytes = 35;
using AutopilotStateBytes = std::array<uint8_t, kAutopilotStateBytes>;
// Where the cruise percentage lies in it (a logout or countdown cancel sends 40 there).
inline constexpr size_t kAutopilotCruiseOffset = 26;

inline constexpr size_t kPilotFlagCount = 5;
using PilotFlagBytes = std::array<uint8_t, kPilotFlagCount>;

inline constexpr size_t kStationKenoPicks = 10;
using KenoPicks = std::array<uint8_t, kStationKenoPicks>;

// Station request codes with a rule of their own.
inline constexpr uint8_t kStationEnterCasino = 0;
inline constexpr uint8_t kStationLeaveCasino = 1;
inline constexpr uint8_t kStationRouletteBet = 2;
inline constexpr uint8_t kStationKenoTicket = 6;
inline constexpr uint8_t kStationHoldemSeat = 7;
inline constexpr uint8_t kStationHoldemRaise = 11;
inline constexpr uint8_t kStationDerbyBet = 13;
inline constexpr uint8_t kHighestStationCode = 16;

inline constexpr uint8_t kHighestStarbaseCode = 22;
inline constexpr uint8_t kHighestMarketOperation = 8;
inline constexpr uint8_t kHighestDepotMode = 3;
inline constexpr uint8_t kHighestBookmarkOperation = 2;
inline constexpr uint8_t kHighestRequestedMode = 2;
inline constexpr uint8_t kHighestChatSendChannel = 4;
inline constexpr uint8_t kChatChannelDirect = 4;
inline constexpr uint16_t kHighestSquadNumber = 9999;
// The longest ship name a starbase transaction carries, and the longest chat text and recipient
// the chat sender copies (their fields keep a closing NUL).
inline constexpr size_t kStarbaseShipNameChars = 23;
inline constexpr size_t kChatSendTextChars = 96;
inline constexpr size_t kChatRecipientChars = 19;

// Offsets of the prepared images that the senders write or test (the sequence and zone instance
// offsets every request shares are in net/wire/request_formats.h).
inline constexpr size_t kBookmarkOperationOffset = 12;
inline constexpr size_t kBookmarkEntryOffset = 13;
inline constexpr size_t kBookmarkEntryBytes = 47;
inline constexpr size_t kMarketSearchTextOffset = 78;
inline constexpr size_t kMarketSearchTextBytes = 48;
// MarketOrder (type 56) fields of a sale to an NPC shop: the operation, the cargo index, the two
// filter bytes (0xFF each), the quantity, the 64-bit price and sale reference (the cargo hash the
// server checks the hold against) and the item record sold.
inline constexpr size_t kMarketOrderOperationOffset = 16;
inline constexpr size_t kMarketOrderCargoIndexOffset = 18;
inline constexpr size_t kMarketOrderFiltersOffset = 20;
inline constexpr size_t kMarketOrderQuantityOffset = 23;
inline constexpr size_t kMarketOrderPriceOffset = 47;
inline constexpr size_t kMarketOrderSaleReferenceOffset = 55;
inline constexpr size_t kMarketOrderItemOffset = 63;
inline constexpr uint8_t kMarketOperationShopSale = 8;

// Picks p0..p(n-1) are 1 to 80 and all different, n is 3 to 10, the picks after them are 0.
bool isValidKenoTicket(std::span<const uint8_t, kStationKenoPicks> picks, uint8_t pickCount);
// A bookmark to save: slot below 32, zone kind below 6, a finite position within 1 000 000, a
// printable name of 1 to 32 characters padded with NUL bytes.
bool isValidBookmarkEntry(std::span<const uint8_t, kBookmarkEntryBytes> entry);
// The whole market order image, completed with its sequence and zone instance.
bool isValidMarketOrder(
    std::span<const uint8_t, kMessageImageSize<MessageType::MarketOrder>> order);
// The station request's code, arguments, amount and keno ticket against the code's rule; the
// echoes are the two the rules read (hold'em phase, derby race id).
bool isValidStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB, uint8_t argumentC,
                           uint32_t amount, std::span<const uint8_t, kStationKenoPicks> picks,
                           uint8_t pickCount, uint8_t holdemPhaseEcho, uint32_t derbyRaceEcho);
// The index and amount a starbase transaction code allows (the ship name is tested apart).
bool isStarbaseIndexAllowed(uint8_t code, uint16_t index, uint16_t amount);
// Starbase codes that carry a ship name the server takes as the new name.
bool isStarbaseNamingCode(uint8_t code);

// True when every byte of `text` is printable ASCII (32 to 126); the empty text passes.
bool isPrintableAscii(std::string_view text);

}  // namespace halcyra
