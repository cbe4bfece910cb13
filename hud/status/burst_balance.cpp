#include "hud/status/burst_balance.h"

#include "client/game_client.h"
#include "hud/status/status_look.h"
#include "hud/status/status_texts.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

using namespace status_look;

UiRect burstBalanceBox(const GameClient* client) {
    return subRect(makeHudLayout(client).boxRect(kBottomCentreBox), kBalanceBox);
}

// The longest pilot name and the largest balance are wider than W at the smaller UI scales: they
// are made smaller rather than cut off at the box's left edge.
void drawBurstBalance(GameClient* client) {
    const UiRect w = burstBalanceBox(client);
    drawTextShrunkToFit(client, client->savedPilotName, w, kPilotName, kTextStyle, kCountAndName,
                        TextAlign::Trailing);
    thread_local KeyedText<uint64_t> balance;
    const std::string_view text =
        keyedText(balance, client->network.burstBalance(),
                  [](uint64_t value, std::string* out) { burstBalanceText(value, out); });
    drawTextShrunkToFit(client, text, w, kBalanceLine, kTextStyle, kBalance, TextAlign::Trailing);
}

}  // namespace halcyra
