#pragma once
// The FORGE SHOP page's clicks and its purchase: selecting a category or a stock slot, why the
// selected slot cannot be bought now, and the one purchase in flight, which the server's ship
// result or pilot storage update answers, or which is given up after a time-out.
#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

inline constexpr uint8_t kForgePurchaseCode = 22;
// One offer per purchase: the starbase transaction refuses this code with an amount of 0.
inline constexpr uint16_t kForgePurchaseAmount = 1;
inline constexpr float kForgePurchaseTimeoutSeconds = 10.0f;

// The click handler of the page for a control code of `forgeShopGridHitTest`: a tab sets the
// category and selects the first slot it shows, a cell selects its slot, the purchase button
// sends the purchase or posts its refusal for 3 s.
void purchaseForgeStockItem(GameClient* client, int32_t code);
// Why the selected slot cannot be bought now, first match: no account data or no active ship, a
// purchase in flight, too little BURST, then the forge's own offer check on the active ship;
// empty when it may be bought. The text is a literal that outlives the call.
std::string_view forgePurchaseRefusal(const GameClient* client);
// The purchase in flight is answered: another may be sent.
void settleForgePurchase(GameClient* client);
// Counts the purchase in flight down and gives it up when the server has not answered in time.
void countDownForgePurchase(GameClient* client, float dt);

}  // namespace halcyra
