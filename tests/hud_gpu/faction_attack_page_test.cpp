// The ATTACK FACTION SHIP? dialog drawn at 1280 x 720 over the deep-space background and saved as
// a screenshot page: hidden with no order held, then up with the pointer on ATTACK, and with
// CANCEL pressed. Its buttons are hit where they are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/faction_attack_dialog.h"
#include "render/ui/ui_layout.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class FactionAttackPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    // The dialog box and its two buttons, as laid out on the letterbox.
    UiRect dialog() const {
        const UiRect L = letterboxRect(&client_);
        return {L.x + 0.29f * L.width, L.y + 0.32f * L.height, 0.42f * L.width, 0.3f * L.height};
    }
    UiRect button(int i) const {
        const UiRect D = dialog();
        return {D.x + (0.06f + 0.46f * static_cast<float>(i)) * D.width, D.y + 0.76f * D.height,
                0.42f * D.width, 0.17f * D.height};
    }
};

bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 100 && p[1] < 220 && p[2] < 110;
}
bool isLit(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 300;
}

TEST_F(FactionAttackPage, ButtonsAreHitWhereTheyAreDrawn) {
    const UiRect attack = button(0), cancel = button(1), D = dialog();
    const struct {
        const char* where;
        float x, y;
        int32_t button;
    } cases[] = {
        {"ATTACK's middle", attack.x + attack.width / 2, attack.y + attack.height / 2, 0},
        {"CANCEL's middle", cancel.x + cancel.width / 2, cancel.y + cancel.height / 2, 1},
        {"ATTACK's top left corner", attack.x + 0.5f, attack.y + 0.5f, 0},
        {"between the buttons", attack.x + attack.width + 2, attack.y + attack.height / 2, -1},
        {"above them, in the dialog", D.x + D.width / 2, D.y + D.height / 2, -1},
        {"outside the dialog", D.x - 10, attack.y + attack.height / 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(confirmDialogButtonAt(&client_, c.x, c.y), c.button) << c.where;
}

TEST_F(FactionAttackPage, DrawsTheDialogWhileOrdersAreHeldAndSavesIt) {
    std::vector<uint8_t> page;
    client_.confirmPressed = -1;
    testing::pointMouseInto(&client_, button(0));
    captureOverBackground([&] { drawFactionAttackDialog(&client_); }, page);
    client_.pendingFactionAttacks.resize(1);
    captureOverBackground([&] { drawFactionAttackDialog(&client_); }, page);
    testing::pointMouseInto(&client_, button(1));
    client_.confirmPressed = 1;
    captureOverBackground([&] { drawFactionAttackDialog(&client_); }, page);
    ASSERT_TRUE(savePage(FACTION_ATTACK_PAGE, page));

    const UiRect D = dialog();
    const UiRect title{D.x + 0.06f * D.width, D.y + 0.065f * D.height, 0.88f * D.width,
                       0.14f * D.height};
    const UiRect body{D.x + 0.07f * D.width, D.y + 0.25f * D.height, 0.86f * D.width,
                      0.36f * D.height};
    EXPECT_EQ(countIn(page, 0, D, isAmber), 0u) << "no order held, no dialog";
    EXPECT_GT(countIn(page, 1, title, isAmber), 200u) << "the amber title";
    EXPECT_GT(countIn(page, 1, body, isLit), 500u) << "the warning text";
    EXPECT_GT(countIn(page, 1, button(0), isLit), 100u) << "ATTACK";
    EXPECT_GT(countIn(page, 1, button(1), isLit), 100u) << "CANCEL";
    // The border: amber along the box's top edge, outside the title.
    EXPECT_GT(countIn(page, 1, UiRect{D.x, D.y - 1, D.width, 3}, isAmber), D.width / 2);
}

}  // namespace
}  // namespace halcyra
