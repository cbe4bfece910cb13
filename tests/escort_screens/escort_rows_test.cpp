#include "frontend/escort/escort_rows.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {
namespace {

// Row 13 (close the upgrade panel) is always enabled, row 11 (return after the run) needs a
// recorded result, so the two show every look a row can take.
TEST(EscortRows, StateFollowsEnablingPointerAndPress) {
    enum Where { Centre, Outside };
    const struct {
        const char* what;
        int32_t row;
        Where where;
        int32_t pressed;
        uint8_t state;
    } cases[] = {
        {"idle, pointer elsewhere", 13, Outside, -1, 0},
        {"under the pointer", 13, Centre, -1, 1},
        {"pressed and under the pointer", 13, Centre, 13, 2},
        {"pressed, pointer moved off", 13, Outside, 13, 0},
        {"another row pressed", 13, Centre, 7, 1},
        {"disabled under a press", 11, Centre, 11, 3},
        {"disabled, pointer elsewhere", 11, Outside, -1, 3},
    };
    for (const auto& c : cases) {
        GameClient client;
        client.clientWidth = 1600;
        client.clientHeight = 720;  // letterboxed left and right
        const UiRect r = subRect(letterboxRect(&client), escortElementRect(c.row));
        const float x = c.where == Centre ? r.x + r.width / 2 : r.x - 2;
        client.mouseX = static_cast<int32_t>(x);
        client.mouseY = static_cast<int32_t>(r.y + r.height / 2);
        client.escortLobbyPressedRow = c.pressed;
        EXPECT_EQ(escortRowState(&client, c.row), c.state) << c.what;
    }
}

}  // namespace
}  // namespace halcyra
