// What the AMMUNITION WORKSHOP shows for the server's production reports (the production
// button's label, the status line and its colour, the cycle bar, the rounds aboard), when the
// panel closes itself, and how the window's presses, releases and other input reach it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/modules/module_activation.h"
#include "sim/modules/module_bar.h"
#include "station/workshop/ammo_workshop_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/station_workshop/workshop_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint8_t kMissiles = kind::MissileFabricator;
constexpr uint8_t kSlugs = kind::SlugReplicator;
// The bits of ammunitionFlags, one for each kind. The status and progress arrays use positions
// instead: missiles at 0, slugs at 1.
constexpr uint8_t kMissileBit = 1;
constexpr uint8_t kSlugBit = 2;

// Exact comparison is enough here, as the expected colours are written out as constants and not
// calculated.
bool sameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct WorkshopPanel : AmmoWorkshop {
    // Looks the kind up on each call, so after fitProductionModule it answers for the new module.
    // A reference taken before a refit would still describe the old one.
    const AmmoProduction& production() {
        return ammoProductionOf(client.moduleSlots[kProductionSlot].kind);
    }
};

// The label names what a press of the button would do, and the order follows it: only a
// DISABLE PRODUCTION switches off.
TEST_F(WorkshopPanel, TheProductionButtonSaysWhatPressingItDoes) {
    struct Case {
        const char* name;
        uint8_t moduleKind;
        uint8_t bits;
        uint16_t goal;
        std::string_view label;
    };
    // The kind's own bit is looked at first: while it is clear the label is MAINTAIN STOCK, even
    // when target and goal agree. With the bit set, equal figures give DISABLE PRODUCTION and
    // different ones, such as 6000 held against 600 chosen, give APPLY STOCK GOAL.
    const Case cases[] = {
        {"missiles off", kMissiles, 0, 600, "MAINTAIN STOCK"},
        {"missiles on at their goal", kMissiles, kMissileBit, 600, "DISABLE PRODUCTION"},
        {"missiles on towards another goal", kMissiles, kMissileBit, 1200, "APPLY STOCK GOAL"},
        {"the slugs' bit leaves missiles off", kMissiles, kSlugBit, 600, "MAINTAIN STOCK"},
        {"slugs off at the target", kSlugs, kMissileBit, 600, "MAINTAIN STOCK"},
        {"slugs on at their goal", kSlugs, kMissileBit | kSlugBit, 600, "DISABLE PRODUCTION"},
        {"slugs on towards another goal", kSlugs, kSlugBit, 6000, "APPLY STOCK GOAL"},
    };
    for (const Case& c : cases) {
        fitProductionModule(c.moduleKind);
        client.ammunitionFlags = c.bits;
        // Both kinds get the same goal, so where label and bits disagree the fault lies in the
        // choice of bit.
        client.missileReserve = c.goal;
        client.slugReserve = c.goal;
        client.ammunitionStockTarget = 600;
        EXPECT_EQ(ammoWorkshopProductionLabel(&client, production()), c.label) << c.name;
        // The expectation is taken from the label itself, which ties the two functions together: a
        // change to one rule without the other fails here.
        EXPECT_EQ(ammoOrderSwitchesOff(&client, production()), c.label == "DISABLE PRODUCTION")
            << c.name;
    }
}

TEST_F(WorkshopPanel, TheStatusLineReadsTheKindsStatusWhileProductionIsOn) {
    // Amber marks the two paused statuses, 3 and 4. The rest are green, MODULE UNAVAILABLE
    // included.
    constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};
    constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};
    struct Case {
        const char* name;
        uint8_t moduleKind;
        uint8_t bits;
        uint8_t status;
        std::string_view text;
        bool amber;
    };
    // Statuses 0 to 5 have texts of their own and larger bytes read as PRODUCTION OFF. A clear
    // production bit outranks the status, so a 4 left over from a pause shows neither its text nor
    // its amber. The bytes C2 B7 are the middle dot in UTF-8; the space after them matters, since
    // a hex escape runs on through any hex digits that follow.
    const Case cases[] = {
        {"status 0", kSlugs, kSlugBit, 0, "PRODUCTION OFF", false},
        {"fabricating", kSlugs, kSlugBit, 1, "FABRICATING", false},
        {"stock complete", kSlugs, kSlugBit, 2, "STOCK COMPLETE", false},
        {"capacitor reserve", kSlugs, kSlugBit, 3, "PAUSED \xC2\xB7 CAPACITOR RESERVE", true},
        {"hold full", kSlugs, kSlugBit, 4, "PAUSED \xC2\xB7 CARGO HOLD FULL", true},
        {"module unavailable", kSlugs, kSlugBit, 5, "MODULE UNAVAILABLE", false},
        {"a status past the table", kSlugs, kSlugBit, 6, "PRODUCTION OFF", false},
        {"the largest status byte", kSlugs, kSlugBit, 255, "PRODUCTION OFF", false},
        {"a paused status with production off", kSlugs, kMissileBit, 4, "PRODUCTION OFF", false},
        {"missiles read their own byte", kMissiles, kMissileBit, 3,
         "PAUSED \xC2\xB7 CAPACITOR RESERVE", true},
    };
    for (const Case& c : cases) {
        fitProductionModule(c.moduleKind);
        client.ammunitionFlags = c.bits;
        // The other kind's byte holds a status of its own that must not show.
        const size_t own = c.moduleKind == kSlugs ? 1 : 0;
        // Missiles sit at 0 and slugs at 1. Were the wrong byte read, the missile case would say
        // FABRICATING from the other kind's 1 instead of reporting its pause.
        client.ammunitionProductionStatus[own] = c.status;
        client.ammunitionProductionStatus[1 - own] = 1;
        const AmmoWorkshopStatusLine line = ammoWorkshopStatusLine(&client, production());
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_TRUE(sameColour(line.colour, c.amber ? kAmber : kGreen)) << c.name;
    }
}

TEST_F(WorkshopPanel, TheCycleBarFillsOnlyWhileFabricating) {
    // A NaN slips through an ordinary clamp, because each comparison with it is false, so it needs
    // a check of its own.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        uint8_t bits;
        uint8_t status;
        float progress;
        float fill;
    };
    // Only status 1 with the bit set fills the bar. Finite progress is held to 0 through 1, so 1.7
    // gives 1 and -0.2 gives 0. Infinity gives an empty bar and not a full one, which means it has
    // to be rejected before the limits are applied.
    const Case cases[] = {
        {"half a cycle", kSlugBit, 1, 0.5f, 0.5f}, {"stock complete", kSlugBit, 2, 0.5f, 0.0f},
        {"paused", kSlugBit, 4, 0.5f, 0.0f},       {"production off", 0, 1, 0.5f, 0.0f},
        {"past the end", kSlugBit, 1, 1.7f, 1.0f}, {"before the start", kSlugBit, 1, -0.2f, 0.0f},
        {"not a number", kSlugBit, 1, kNaN, 0.0f}, {"infinite", kSlugBit, 1, kInfinity, 0.0f},
    };
    for (const Case& c : cases) {
        client.ammunitionFlags = c.bits;
        // The fixture's module makes slugs, so the second entries count. The missile entries are
        // set to fabricating at 0.9, a fill no case expects, to expose a read from the wrong
        // position.
        client.ammunitionProductionStatus = {1, c.status};
        client.ammunitionCycleProgress = {0.9f, c.progress};
        EXPECT_FLOAT_EQ(ammoWorkshopCycleFill(&client, production()), c.fill) << c.name;
    }
}

TEST_F(WorkshopPanel, RoundsOnboardCountOnlyWhatTheModuleMakes) {
    // Slug stacks of 1000, 0 and 250 add up to 1250 although other items lie between them; the
    // missile count takes only the 150.
    client.cargoEntries = {ammoStack(41, 1000), moduleItem(kind::ShieldShunt), ammoStack(47, 150),
                           ammoStack(41, 0), ammoStack(41, 250)};
    EXPECT_EQ(ammoRoundsOnboard(&client, ammoProductionOf(kSlugs)), 1250u);
    EXPECT_EQ(ammoRoundsOnboard(&client, ammoProductionOf(kMissiles)), 150u);
}

// The class-1 hull has eight module slots.
TEST_F(WorkshopPanel, ThePanelClosesOnceItsSlotNoLongerHoldsAProductionModule) {
    struct Case {
        const char* name;
        int32_t row;
        uint8_t present;
        uint8_t moduleKind;
        uint8_t alive;
        bool open;
    };
    // Rows 7 and 8 mark the edge of this hull: the same module keeps the panel open in the last
    // slot and closes it one further on. Either kind of production module will do, but a shield
    // shunt in the slot will not.
    const Case cases[] = {
        {"a slug replicator", kProductionSlot, 1, kSlugs, 1, true},
        {"a missile fabricator", kProductionSlot, 1, kMissiles, 1, true},
        {"the hull's last slot", 7, 1, kSlugs, 1, true},
        {"past the hull's slots", 8, 1, kSlugs, 1, false},
        {"past every slot", 22, 1, kSlugs, 1, false},
        {"no slot", -1, 1, kSlugs, 1, false},
        {"the module removed", kProductionSlot, 0, kSlugs, 1, false},
        {"another module fitted", kProductionSlot, 1, kind::ShieldShunt, 1, false},
        {"the ship destroyed", kProductionSlot, 1, kSlugs, 0, false},
    };
    for (const Case& c : cases) {
        // Empties the slots first, or the replicator from the fixture or from an earlier case
        // would still be fitted beside the one under test.
        for (ModuleSlot& slot : client.moduleSlots)
            slot = ModuleSlot{};
        // Rows outside the array go to the panel but must not be used for a write here. The count
        // is cast to a signed type so that -1 is compared as a negative number.
        if (c.row >= 0 && c.row < static_cast<int32_t>(kModuleSlotCount)) {
            ModuleSlot& slot = client.moduleSlots[static_cast<size_t>(c.row)];
            slot.kind = c.moduleKind;
            slot.present = c.present;
        }
        // Set for each case, as a destroyed ship closes the panel whatever its slot holds.
        client.entities[0].alive = c.alive;
        client.ammunitionWorkshopRow = c.row;
        client.ammunitionWorkshopOpen = 1;
        // The call does more than answer: it also clears the open flag when the panel may not
        // stay, so the flag is read after it.
        EXPECT_EQ(ammoWorkshopStaysOpen(&client), c.open) << c.name;
        EXPECT_EQ(client.ammunitionWorkshopOpen, c.open ? 1 : 0) << c.name;
    }
    client.ammunitionWorkshopOpen = 0;
    EXPECT_FALSE(ammoWorkshopStaysOpen(&client)) << "a closed panel stays closed";
}

// Presses and releases as the window delivers them to the main window procedure.
struct WorkshopInput : AmmoWorkshop {
    void SetUp() override {
        AmmoWorkshop::SetUp();
        // Control rectangles depend on the window size, so it has to be set before centreOf is
        // asked for a point.
        client.clientWidth = 1280;
        client.clientHeight = 720;
        // The held target and the edited one start equal, so 3000 stays the untouched value
        // whether opening the panel keeps the edited target or reloads it from the held one.
        client.slugReserve = 3000;
        client.ammunitionStockTarget = 3000;
        // The window procedure is a free function called here without a window, and it reaches the
        // client through this global.
        activeClient = &client;
    }
    void TearDown() override {
        // The global outlives the fixture, so it is cleared before the client it points to goes
        // away.
        activeClient = nullptr;
        AmmoWorkshop::TearDown();
    }
    // Window messages carry whole pixels, so the fraction is cut off. A control's centre has room
    // for that: the close box's 937.36 becomes 937, well inside 922.96 to 951.76.
    void mouse(uint32_t message, Vec2 at) {
        mainWindowProc(nullptr, message, 0,
                       platform::makePointParam(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
    Vec2 centreOf(int32_t control) {
        const UiRect r = ammoWorkshopRect(&client, control);
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }
};

// The panel's top left corner is at (320, 172.8) in this window, far from this point.
constexpr Vec2 kOffPanel{40.0f, 40.0f};

TEST_F(WorkshopInput, AReleaseActsOnlyOverTheControlItsPressTook) {
    using namespace platform;
    struct Step {
        uint32_t message;
        int32_t control;  // -1 off the panel
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        uint16_t target;
        uint8_t open;
    };
    // A release acts only if the press before it took the same control, and it uses that press up:
    // otherwise the third release on plus would give 4000. Windows sends WM_LBUTTONDBLCLK in place
    // of the second button-down, so a double click on plus must go 3000, 4000, 5000; handling
    // button-down alone would stop at 4000.
    const Case cases[] = {
        {"a click on plus", {{WM_LBUTTONDOWN, 2}, {WM_LBUTTONUP, 2}}, 4000, 1},
        {"a click on a preset", {{WM_LBUTTONDOWN, 5}, {WM_LBUTTONUP, 5}}, 6000, 1},
        {"a press on plus released on minus", {{WM_LBUTTONDOWN, 2}, {WM_LBUTTONUP, 1}}, 3000, 1},
        {"a press on plus released off the panel",
         {{WM_LBUTTONDOWN, 2}, {WM_LBUTTONUP, -1}},
         3000,
         1},
        {"a press off the panel released on plus",
         {{WM_LBUTTONDOWN, -1}, {WM_LBUTTONUP, 2}},
         3000,
         1},
        {"a released press does not act again",
         {{WM_LBUTTONDOWN, 2}, {WM_LBUTTONUP, 1}, {WM_LBUTTONUP, 2}},
         3000,
         1},
        {"the second press of a double click is a press too",
         {{WM_LBUTTONDOWN, 2}, {WM_LBUTTONUP, 2}, {WM_LBUTTONDBLCLK, 2}, {WM_LBUTTONUP, 2}},
         5000,
         1},
        {"a click on the close box", {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}, 3000, 0},
    };
    for (const Case& c : cases) {
        client.ammunitionWorkshopOpen = 1;
        client.ammunitionStockTarget = 3000;
        // -1 means that no control is held, so nothing carries over from one case to the next.
        client.ammoPressed = -1;
        for (const Step& step : c.steps)
            mouse(step.message, step.control >= 0 ? centreOf(step.control) : kOffPanel);
        EXPECT_EQ(client.ammunitionStockTarget, c.target) << c.name;
        EXPECT_EQ(client.ammunitionWorkshopOpen, c.open) << c.name;
        EXPECT_EQ(client.ammoPressed, -1) << c.name << ": every release clears the press";
    }
}

// A press held from before the panel opened (its release comes after the module's key opened
// it) is not one of the panel's presses.
TEST_F(WorkshopInput, OpeningThePanelForgetsAnEarlierPress) {
    client.ammunitionWorkshopOpen = 0;
    client.ammoPressed = kAmmoWorkshopPlus;
    activateModuleSlot(&client, kProductionSlot);
    // An assertion, because with the panel still closed the release below would change nothing and
    // the check after it would pass without testing anything.
    ASSERT_EQ(client.ammunitionWorkshopOpen, 1);
    mouse(platform::WM_LBUTTONUP, centreOf(kAmmoWorkshopPlus));
    // Had the old press survived the opening, this release on plus would have made it 4000.
    EXPECT_EQ(client.ammunitionStockTarget, 3000);
}

// What the panel swallows would otherwise act under it: the wheel scrolls the module bar's
// passive cards, a digit types into the squad dialog.
TEST_F(WorkshopInput, TheWheelAndCharactersStopAtThePanel) {
    using namespace platform;
    // Fills the rest of the hull's eight slots, giving the wheel cards to scroll.
    for (size_t slot = 3; slot < 8; ++slot)
        client.moduleSlots[slot] = slotFromItem(moduleItem(kind::TargetingOracle));
    client.moduleBarTimer = 5.0f;
    const UiRect bar = moduleBarRect(&client);
    const Vec2 overBar{bar.x + 0.5f * bar.width, bar.y + 0.5f * bar.height};
    // An open dialog with its field focused gives the digit somewhere to go once the panel lets it
    // through.
    client.squadDialogOpen = 1;
    client.squadNumberField.focused = 1;
    // The closed pass comes first as the control: it shows that these very messages scroll by 1
    // and type a 7, without which the zero and the empty text of the open pass would prove
    // nothing.
    for (const uint8_t open : {0, 1}) {
        SCOPED_TRACE(open ? "the panel open" : "the panel closed");
        client.ammunitionWorkshopOpen = open;
        client.moduleBarScroll = 0;
        client.squadNumberText.clear();
        // The wheel movement travels in the high word of the parameter. Going through uint16_t
        // turns -120 into 65416 first, so no sign bits spread above that word when it is widened
        // and shifted.
        mainWindowProc(nullptr, WM_MOUSEWHEEL, static_cast<uintptr_t>(uint16_t(-WHEEL_DELTA)) << 16,
                       makePointParam(static_cast<int>(overBar.x), static_cast<int>(overBar.y)));
        mainWindowProc(nullptr, WM_CHAR, '7', 0);
        EXPECT_EQ(client.moduleBarScroll, open ? 0 : 1);
        EXPECT_EQ(client.squadNumberText, open ? "" : "7");
    }
}

}  // namespace
}  // namespace halcyra
