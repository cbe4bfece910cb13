/*
 * Wraps the sending of one starbase transaction with a notice for each outcome: offline, failed
 * link or sent. Callers get true only when the request went out, not when the server accepted it.
 */
#include "station/transactions/starbase_transactions.h"

#include "client/game_client.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr float kSentNoticeSeconds = 1.5f;
constexpr float kRefusedNoticeSeconds = 2.5f;

}  // namespace

bool requestStarbaseTransaction(GameClient* client, uint8_t code, uint16_t index, uint16_t amount,
                                std::string_view shipName) {
    if (!client->networkStarted || !client->network.isOnline()) {
        postNotice(client, "ACCOUNT STARBASE REQUIRES ONLINE MODE", kRefusedNoticeSeconds);
        return false;
    }
    // The last argument is 0, whereas a recycling sale passes its candidate hash there.
    if (!client->network.sendStarbaseTransaction(code, index, amount, shipName, 0)) {
        postNotice(client, "STARBASE LINK FAILED", kRefusedNoticeSeconds);
        return false;
    }
    postNotice(client, "PROCESSING STARBASE TRANSACTION", kSentNoticeSeconds);
    return true;
}

}  // namespace halcyra
