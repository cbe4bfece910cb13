#pragma once
// The confirmation of an irreversible sale or recycle (station/transactions/sale_confirmation.h
// keeps its candidate and sends it): drawn over the docked screens, closed the frame its candidate
// changes.

namespace halcyra {

struct GameClient;

void drawSaleConfirmation(GameClient* client);

}  // namespace halcyra
