// The casino's controls as the pilot meets them on a 1280x720 window: each page's list (order,
// labels, enabling), the hit test over controls and bet spots, and what a completed click changes
// locally or sends to the game server fake over loopback.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_spots.h"
#include "net/messages/casino_table.h"
#include "net/requests/station_requests.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {
namespace {

// Table offsets the cases shape.
constexpr size_t kSeatAt = 54, kSeatBytes = 83;
// Four u64 fields stored back to back, eight bytes apart: 889 + 8 = 897, then 905 and 913. They
// must be written with u64(); a wider or shifted write would spill into the neighbouring amount.
constexpr size_t kPotAt = 889, kToCallAt = 897, kMinRaiseAt = 905, kMaxRaiseAt = 913;
// The reservation is a u32 filling bytes 925 to 928, so the hold'em phase byte follows it
// directly. Phase and own seat are single bytes written with u8().
constexpr size_t kReservationAt = 925, kHoldemPhaseAt = 929, kOwnSeatAt = 932;
constexpr size_t kRaiseAllowedAt = 933, kQueuedAt = 943;
// This byte drives the keno page when a decoded table is passed in directly. Once the table is
// held by the client, the draw state comes from the client's own ticket, so cases that set this
// byte also go through holdKenoTicket.
constexpr size_t kKenoDrawingAt = 1381;

// What the fake received of one StationRequest.
struct SentRequest {
    // The cases fill this struct by position, so the field order matters: action, kind, first,
    // second, amount, picks, count. The message itself carries the count before the picks; sent()
    // does the reordering.
    uint8_t action, kind, first, second;
    uint32_t amount;
    KenoPicks picks;
    uint8_t count;
    bool operator==(const SentRequest&) const = default;
};

// googletest uses this to print a mismatch. The uint8_t fields are widened to int because a stream
// would otherwise write them as characters.
std::ostream& operator<<(std::ostream& out, const SentRequest& r) {
    out << "{action " << int{r.action} << " kind " << int{r.kind} << " first " << int{r.first}
        << " second " << int{r.second} << " amount " << r.amount << " count " << int{r.count}
        << " picks";
    for (uint8_t p : r.picks)
        out << ' ' << int{p};
    return out << '}';
}

// Expected form of a request that carries no bet or ticket. The amount defaults to 1, which is
// what undo, clear, fold, call and the cancels are expected to send; taking a seat and raising
// pass their own amount.
SentRequest plain(uint8_t action, uint32_t amount = 1) {
    return {action, 0, 0, 0, amount, {}, 0};
}

// A table with the pilot seated at seat 3, able to act, raising allowed.
CasinoTableBuilder seatedTable() {
    // The base of the hold'em cases, which override single fields on top of it. Its numbers belong
    // together: the stack of 5000 plus the 40 already bet gives the maximum raise of 5040 that
    // "All in" writes.
    CasinoTableBuilder t;
    t.bank(50000).u8(kOwnSeatAt, 3).u8(kHoldemPhaseAt, 2).u8(kRaiseAllowedAt, 1);
    // Seat 3 starts at 54 + 3 * 83 = 303, so the stack lies at 323 and the bet at 331.
    t.u64(kSeatAt + 3 * kSeatBytes + 20, 5000);  // own stack
    t.u64(kSeatAt + 3 * kSeatBytes + 28, 40);    // own bet this round
    t.u64(kPotAt, 300).u64(kToCallAt, 1250).u64(kMinRaiseAt, 80).u64(kMaxRaiseAt, 5040);
    return t;
}

// The held table's keno block is the client's own ticket: a ticket still waiting for its draw
// shows as a draw in progress.
void holdKenoTicket(GameClient& client, const KenoPicks& picks, uint8_t count, bool drawing) {
    // Writes straight into the network client's state and so needs no message. Call it after the
    // table is held, as the cases do, so that the ticket set here is the one the page sees.
    auto& c = NetworkClientAccess::state(client.network).casinoState;
    std::copy(picks.begin(), picks.end(), c.kenoDraw.ticket.begin() + kKenoTicketPicksAt);
    c.kenoDraw.ticket[kKenoTicketPickCountAt] = count;
    // Written in both directions, so a call with drawing false also ends a draw left over from an
    // earlier case.
    c.pendingCasinoRequest = drawing ? 1 : 0;
}

// A client in the casino, linked to the server fake. The client, the link and everything the fake
// has received live for one whole test, so table-driven tests must reset whatever an earlier case
// left behind.
struct CasinoControlsTest : ::testing::Test {
    GameClient client;
    ServerLink link;
    size_t markers = 0;
    UiRect box;

    // The window size is set before letterboxRect is asked, because box is computed once here and
    // px, py and centre rely on it for the rest of the test. A link that fails to attach is fatal,
    // so the body does not run against a dead connection.
    void SetUp() override {
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.inCasino = 1;
        box = letterboxRect(&client);
        std::string error;
        ASSERT_TRUE(link.attach(client.network, &error)) << error;
    }

    // ASSERT_TRUE returns from this helper and not from the test, so after a failed hold the test
    // is marked failed but carries on.
    void hold(const CasinoTableBuilder& t) { ASSERT_TRUE(holdCasinoTable(client, t)); }

    // Layout positions are fractions of the letterbox while the hit test takes window pixels; px
    // and py make that conversion from the box taken in SetUp.
    float px(float fx) const { return box.x + fx * box.width; }
    float py(float fy) const { return box.y + fy * box.height; }
    // The centre of a letterbox fraction in window pixels.
    std::pair<float, float> centre(const UiRect& f) const {
        // A rectangle of zero size yields its own corner, which is how a case can aim at a bare
        // point such as (0.1, 0.3).
        return {px(f.x + 0.5f * f.width), py(f.y + 0.5f * f.height)};
    }
    // Asks the hit test alone: no press is recorded and nothing is sent. The answer is a control
    // id, a spot id, or -1 when nothing there responds.
    int32_t at(const UiRect& f) const {
        const auto [x, y] = centre(f);
        return casinoControlAt(&client, x, y);
    }
    // Both halves are needed: the press records the control under the pointer, and the release
    // acts when it lands on that same control. Tests that need one half call the functions
    // directly.
    void click(float x, float y) {
        pressCasinoControl(&client, x, y);
        handleCasinoClick(&client, x, y);
    }
    void clickFraction(const UiRect& f) {
        const auto [x, y] = centre(f);
        click(x, y);
    }
    // Clicks the centre of control `id` of the current list.
    void clickControl(int32_t id) {
        // The list is rebuilt from the client's present state on each call, so the id must be on
        // the page now showing. Whether the control is enabled is not checked here: a click on a
        // disabled one simply goes through the hit test like a real one.
        CasinoControlList list;
        buildCasinoControls(&client, list, nullptr);
        for (const CasinoControl& c : list)
            if (c.id == id) return clickFraction(c.rect);
        // Reached when the loop found no match. Without it a wrong id would make the tests that
        // expect nothing to be sent pass for no reason.
        ADD_FAILURE() << "no control " << id;
    }

    // Every StationRequest the fake has received; a marker of an unused type travels behind
    // whatever was sent before, so once it arrives nothing earlier is still on its way.
    std::vector<SentRequest> sent() {
        // The marker is a bare header with no payload. Its type must remain one that the client
        // does not send by itself, or the count below would be met too early.
        const MessageBuilder marker(static_cast<MessageType>(5), kMessageHeaderSize);
        EXPECT_TRUE(link.peer.send(marker.span()));
        // The markers accumulate like the other messages, so the n-th call has to wait for n of
        // them. Waiting for one would return at once from the second call on.
        link.received(static_cast<MessageType>(5), ++markers);
        std::vector<SentRequest> out;
        // A minimum of 0 means no waiting: the marker has already arrived. The result covers the
        // whole test so far, so an empty answer proves that nothing was sent since SetUp, and a
        // caller after one request has to compare sizes.
        for (const auto& m : link.received(MessageType::StationRequest, 0)) {
            // Bytes 12 to 15 hold action, kind, first and second, 16 to 19 the amount, 20 the pick
            // count and 21 to 30 the ten picks. The amount starts at 0 because the loop below ORs
            // its bytes in.
            SentRequest r{m[12], m[13], m[14], m[15], 0, {}, m[20]};
            // The amount is little-endian. For 3700, which is 0x0E74, m[16] is 0x74 and m[17] is
            // 0x0E, giving 0x74 | 0x0E << 8.
            for (size_t i = 0; i < 4; ++i)
                r.amount |= uint32_t{m[16 + i]} << (8 * i);
            std::copy(m.begin() + 21, m.begin() + 31, r.picks.begin());
            out.push_back(r);
        }
        return out;
    }
};

// ---- The lists ----

struct ListedControl {
    // What a list case compares of each control. The position is left out and has its own test
    // below.
    int32_t id;
    std::string label;
    bool enabled;
    bool operator==(const ListedControl&) const = default;
};

// Lets a failed list comparison show ids, labels and states in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ListedControl& c) {
    return out << c.id << " \"" << c.label << "\" " << (c.enabled ? "on" : "off");
}

// Passing a table lists the page for that view; passing null makes buildCasinoControls use the
// table the client holds, if it holds one. The list cases use both ways and expect the same
// answer. Labels are copied into strings so that the result outlives the local list.
std::vector<ListedControl> listed(GameClient& client, const CasinoTableView* table) {
    CasinoControlList list;
    buildCasinoControls(&client, list, table);
    std::vector<ListedControl> out;
    for (const CasinoControl& c : list)
        out.push_back({c.id, std::string(c.label()), c.enabled});
    return out;
}

// A multi-byte UTF-8 character, not the ASCII hyphen. It stays a separate constant because a hex
// escape takes in all hex digits that follow: written in one literal, "\x92" and "100" would run
// together into a single escape.
const std::string kMinus = "\xE2\x88\x92";
const std::string kMenuMark = "  \xE2\x96\xBE";

// The six chips in list order, ids 200 to 205, the last with its thousands separator. The expected
// lists show them enabled even without a table, with the ball in play or with a bank too small for
// the chosen chip.
std::vector<ListedControl> chips(bool enabled = true) {
    return {{200, "1", enabled},   {201, "5", enabled},   {202, "25", enabled},
            {203, "100", enabled}, {204, "500", enabled}, {205, "1,000", enabled}};
}

// Takes the first list by value because it is extended and returned. The order of the arguments is
// the expected order on the page, since the lists are compared element by element.
std::vector<ListedControl> join(std::vector<ListedControl> a, const std::vector<ListedControl>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two controls that open the list of each game page. The lobby has the same ids but labels 50
// "Leave  Esc", so its cases spell them out.
const std::vector<ListedControl> kGameFrame = {{50, "Games  Esc", true},
                                               {60, "Comms  Enter", true}};

// One page state and its expected list. The table function shapes the server's side and the local
// function the client's own fields; cases that need no change on one side pass none or same.
struct ListCase {
    const char* what;
    CasinoTab tab;
    // When false, the builder's table is neither passed nor held, so the page is listed as it
    // looks before any table has arrived.
    bool withTable;
    std::function<void(CasinoTableBuilder&)> table;
    std::function<void(GameClient&)> local;
    std::vector<ListedControl> expected;
};

// Each case with a table is checked twice, once with the decoded view passed in and once with the
// table held by the client, so both ways of supplying the table must agree on order, labels and
// enabling.
TEST(CasinoControlLists, EachPageListsItsControlsInOrderWithLabelsAndEnabling) {
    const auto none = [](CasinoTableBuilder&) {};
    const auto same = [](GameClient&) {};
    // The lists are exact: an extra, missing or moved control fails the case. A change to a page's
    // controls therefore means editing each case of that page.
    const std::vector<ListCase> cases = {
        {"lobby without a table",
         CasinoTab::Lobby,
         false,
         none,
         same,
         {{50, "Leave  Esc", true},
          {60, "Comms  Enter", true},
          {10, "PLAY", true},
          {11, "PLAY", true},
          {12, "PLAY", true},
          {13, "PLAY", true}}},
        {"the comms close control only while the panel is open",
         CasinoTab::Lobby,
         false,
         none,
         [](GameClient& c) { c.casinoCommsOpen = 1; },
         {{50, "Leave  Esc", true},
          {60, "Comms  Enter", true},
          {61, "", true},
          {10, "PLAY", true},
          {11, "PLAY", true},
          {12, "PLAY", true},
          {13, "PLAY", true}}},
        {"hold'em without a table cannot take a seat", CasinoTab::Holdem, false, none, same,
         join(kGameFrame,
              {{100, "Take a seat", false}, {101, kMinus + "100", true}, {102, "+100", true}})},
        {"hold'em with a bank just below the buy-in", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t.bank(1999); }, same,
         join(kGameFrame,
              {{100, "Take a seat", false}, {101, kMinus + "100", true}, {102, "+100", true}})},
        {"hold'em with the bank at the buy-in", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t.bank(2000); }, same,
         join(kGameFrame,
              {{100, "Take a seat", true}, {101, kMinus + "100", true}, {102, "+100", true}})},
        {"a reservation freezes the buy-in and offers Cancel", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t.bank(9000).u32(kReservationAt, 2000); }, same,
         join(kGameFrame, {{100, "Seat reserved", false},
                           {101, kMinus + "100", false},
                           {102, "+100", false},
                           {103, "Cancel", true}})},
        {"buy-in at its bounds", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t.bank(9000); }, [](GameClient& c) { c.holdemBuyIn = 400; },
         join(kGameFrame,
              {{100, "Take a seat", true}, {101, kMinus + "100", false}, {102, "+100", true}})},
        {"seated and able to act, a call to make", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t = seatedTable(); }, same,
         join(kGameFrame, {{103, "Cash out", true},
                           {110, "Fold", true},
                           {111, "Call 1,250", true},
                           {112, "Raise to amount", true},
                           {113, "Minimum", true},
                           {114, "Half pot", true},
                           {115, "Pot", true},
                           {116, "All in", true},
                           {117, "Set raise amount", true}})},
        {"nothing to call, raising not allowed, the typed amount shown", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t = seatedTable().u64(kToCallAt, 0).u8(kRaiseAllowedAt, 0); },
         [](GameClient& c) { c.raiseAmountText = "250"; },
         join(kGameFrame, {{103, "Cash out", true},
                           {110, "Fold", true},
                           {111, "Check", true},
                           {112, "Raise to amount", false},
                           {113, "Minimum", false},
                           {114, "Half pot", false},
                           {115, "Pot", false},
                           {116, "All in", false},
                           {117, "250", false}})},
        {"a queued raise can be cancelled; the amount being typed shows its caret",
         CasinoTab::Holdem, true, [](CasinoTableBuilder& t) { t = seatedTable().u8(kQueuedAt, 2); },
         [](GameClient& c) {
             // While editing is on, the field's label is the typed text followed by a bar, so "90"
             // reads "90|". With editing off and no text it falls back to "Set raise amount".
             c.raiseAmountEditing = 1;
             c.raiseAmountText = "90";
         },
         join(kGameFrame, {{103, "Cash out", true},
                           {110, "Fold", true},
                           {111, "Call 1,250", true},
                           {112, "Cancel raise", true},
                           {113, "Minimum", true},
                           {114, "Half pot", true},
                           {115, "Pot", true},
                           {116, "All in", true},
                           {117, "90|", true}})},
        {"queued fold and call read as cancels", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t = seatedTable().u8(kQueuedAt, 0); }, same,
         join(kGameFrame, {{103, "Cash out", true},
                           {110, "Cancel fold", true},
                           {111, "Call 1,250", true},
                           {112, "Raise to amount", true},
                           {113, "Minimum", true},
                           {114, "Half pot", true},
                           {115, "Pot", true},
                           {116, "All in", true},
                           {117, "Set raise amount", true}})},
        {"a folded seat can only cash out", CasinoTab::Holdem, true,
         [](CasinoTableBuilder& t) { t = seatedTable().u8(kSeatAt + 3 * kSeatBytes + 54, 2); },
         same,
         join(kGameFrame, {{103, "Cash out", true},
                           {110, "Fold", false},
                           {111, "Call 1,250", false},
                           {112, "Raise to amount", false},
                           {113, "Minimum", false},
                           {114, "Half pot", false},
                           {115, "Pot", false},
                           {116, "All in", false},
                           {117, "Set raise amount", false}})},
        {"keno without a table: only the chips", CasinoTab::Keno, false, none, same,
         join(join(kGameFrame, {{120, "Draw 20 numbers", false},
                                {123, "Quick pick  6" + kMenuMark, false},
                                {124, "Clear picks", false},
                                {130, ">", false},
                                {131, ">>", false},
                                {132, ">>>", false}}),
              chips())},
        {"keno open with three picks and the menu open", CasinoTab::Keno, true,
         [](CasinoTableBuilder& t) { t.bank(25); },
         [](GameClient& c) {
             // Three picks with a bank of exactly 25, the initial chip, are just enough to enable
             // the draw. The quick-pick count of 10 appears in the label of 123, and the open menu
             // adds ids 140 to 147 for 3 to 10 picks, between the speeds and the chips.
             c.kenoPicks = {4, 5, 6};
             c.kenoPickCount = 3;
             c.kenoPickMenuOpen = 1;
             c.kenoQuickPickCount = 10;
         },
         join(join(kGameFrame, {{120, "Draw 20 numbers", true},
                                {123, "Quick pick  10" + kMenuMark, true},
                                {124, "Clear picks", true},
                                {130, ">", true},
                                {131, ">>", true},
                                {132, ">>>", true},
                                {140, "3 picks", true},
                                {141, "4 picks", true},
                                {142, "5 picks", true},
                                {143, "6 picks", true},
                                {144, "7 picks", true},
                                {145, "8 picks", true},
                                {146, "9 picks", true},
                                {147, "10 picks", true}}),
              chips())},
        {"keno while a draw runs: no menu, no ticket, speeds still", CasinoTab::Keno, true,
         [](CasinoTableBuilder& t) { t.bank(9000).u8(kKenoDrawingAt, 1); },
         [](GameClient& c) {
             // The menu flag is left on deliberately: during a draw the entries 140 to 147 must be
             // absent all the same, and the picks and the covered bank must not enable the ticket.
             c.kenoPicks = {4, 5, 6};
             c.kenoPickCount = 3;
             c.kenoPickMenuOpen = 1;
         },
         join(join(kGameFrame, {{120, "Draw 20 numbers", false},
                                {123, "Quick pick  6" + kMenuMark, false},
                                {124, "Clear picks", false},
                                {130, ">", true},
                                {131, ">>", true},
                                {132, ">>>", true}}),
              chips())},
        {"keno with a chip the bank cannot cover", CasinoTab::Keno, true,
         [](CasinoTableBuilder& t) { t.bank(24); },
         [](GameClient& c) {
             // The bank of 24 is one short of the initial chip of 25. That disables the draw
             // alone; picks, quick pick, speeds and chips remain usable.
             c.kenoPicks = {4, 5, 6};
             c.kenoPickCount = 3;
         },
         join(join(kGameFrame, {{120, "Draw 20 numbers", false},
                                {123, "Quick pick  6" + kMenuMark, true},
                                {124, "Clear picks", true},
                                {130, ">", true},
                                {131, ">>", true},
                                {132, ">>>", true}}),
              chips())},
        {"roulette betting open", CasinoTab::Roulette, true, none, same,
         join(join(kGameFrame, chips()), {{210, "Undo chip", true},
                                          {211, "Repeat last bets", true},
                                          {212, "Clear all bets", true}})},
        {"roulette with the ball in play", CasinoTab::Roulette, true,
         [](CasinoTableBuilder& t) { t.u8(kRoulettePhaseOffset, 1); }, same,
         join(join(kGameFrame, chips()), {{210, "Undo chip", false},
                                          {211, "Repeat last bets", false},
                                          {212, "Clear all bets", false}})},
        {"derby betting", CasinoTab::Derby, true, none, same,
         join(join(kGameFrame, chips()),
              {{220, "Undo", true}, {221, "Repeat", true}, {222, "Clear", true}})},
        {"derby betting closed at the post", CasinoTab::Derby, true,
         [](CasinoTableBuilder& t) { t.u8(kDerbyPhaseOffset, 1); }, same,
         join(join(kGameFrame, chips()),
              {{220, "Undo", false}, {221, "Repeat", false}, {222, "Clear", false}})},
        {"derby racing: no chip or bet control", CasinoTab::Derby, true,
         [](CasinoTableBuilder& t) { t.u8(kDerbyPhaseOffset, 2); }, same, kGameFrame},
    };
    // A fresh client for each case, so no tab, typed amount or open menu carries over into the
    // next list.
    for (const ListCase& k : cases) {
        GameClient client;
        client.casinoTab = k.tab;
        k.local(client);
        CasinoTableBuilder t;
        k.table(t);
        // The first comparison works on a decoded copy without the client holding a table, which
        // shows that the passed view is enough by itself.
        const CasinoTableView view = decodedCasinoTable(t);
        EXPECT_EQ(listed(client, k.withTable ? &view : nullptr), k.expected) << k.what;
        // Cases without a table stop after the first comparison; holding one would change what
        // they test.
        if (k.withTable) {
            ASSERT_TRUE(holdCasinoTable(client, t)) << k.what;
            // The drawing byte of a held table is replaced by the client's own ticket, so the draw
            // has to be set again there. Without this line the held keno page would show as open
            // and miss its expected list.
            if (t.bytes[kKenoDrawingAt] != 0) holdKenoTicket(client, {}, 0, true);
            EXPECT_EQ(listed(client, nullptr), k.expected) << k.what << " (the held table)";
        }
    }
}

// Checks one or two controls per grid, mostly at the end of a row or column, where a wrong step
// would add up to the largest error. On the keno page chip 202 ends the first row and 203 starts
// the next, 0.057 lower.
TEST(CasinoControlLists, RectanglesFollowEachPagesGrid) {
    struct Case {
        CasinoTab tab;
        int32_t id;
        UiRect rect;
    } const cases[] = {
        {CasinoTab::Lobby, 50, {0.852f, 0.045f, 0.12f, 0.055f}},
        {CasinoTab::Lobby, 13, {0.518f, 0.83f, 0.438f, 0.058f}},
        {CasinoTab::Keno, 132, {0.581f, 0.81f, 0.056f, 0.055f}},
        {CasinoTab::Keno, 147, {0.124f, 0.7405f, 0.182f, 0.049f}},
        {CasinoTab::Keno, 202, {0.866f, 0.632f, 0.087f, 0.049f}},
        {CasinoTab::Keno, 203, {0.676f, 0.689f, 0.087f, 0.049f}},
        {CasinoTab::Roulette, 205, {0.881f, 0.66f, 0.081f, 0.047f}},
        {CasinoTab::Derby, 205, {0.903f, 0.827f, 0.056f, 0.039f}},
        {CasinoTab::Holdem, 103, {0.034f, 0.827f, 0.14f, 0.063f}},  // cash out when seated
    };
    // All pages share one setup: the seated table lists Cash out at 103, and the open menu lists
    // entry 147. The rectangles are letterbox fractions, so no window size is needed.
    for (const Case& k : cases) {
        GameClient client;
        client.casinoTab = k.tab;
        client.kenoPickMenuOpen = 1;
        const CasinoTableView view = decodedCasinoTable(seatedTable());
        CasinoControlList list;
        buildCasinoControls(&client, list, &view);
        // The lookup goes by id, so this test does not depend on list order. The ASSERT_NE after
        // it must stay fatal, because the lines below dereference the iterator.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const CasinoControl& c) { return c.id == k.id; });
        ASSERT_NE(found, list.end()) << k.id;
        // The expected fractions are typed decimals while the grid is computed in float, so exact
        // equality would fail on rounding.
        EXPECT_NEAR(found->rect.x, k.rect.x, 1e-5f) << k.id;
        EXPECT_NEAR(found->rect.y, k.rect.y, 1e-5f) << k.id;
        EXPECT_NEAR(found->rect.width, k.rect.width, 1e-5f) << k.id;
        EXPECT_NEAR(found->rect.height, k.rect.height, 1e-5f) << k.id;
    }
}

// ---- The hit test ----

TEST_F(CasinoControlsTest, HitTestFindsControlsThenSpotsWithInclusiveEdges) {
    // This table has the bank filled and no phase changed, so roulette, derby and keno all take
    // bets and each spot below can answer.
    hold(CasinoTableBuilder().bank(9000));
    // Spot ids carry their page in the thousands: 1000 + number for keno, 2000 + bet index for
    // roulette and 3000 + bet index for derby. Plain controls stay below that.
    struct Case {
        const char* what;
        CasinoTab tab;
        UiRect at;
        int32_t expected;
    };
    // Derby indices 0 to 7 are the single runners and the pairs follow from 8. Eight runners make
    // 8 * 7 / 2 = 28 pairs, so the last pair (6,7) is 8 + 28 - 1 = 35, hit as 3035.
    const Case cases[] = {
        {"a PLAY button", CasinoTab::Lobby, {0.518f, 0.83f, 0.438f, 0.058f}, 13},
        {"nothing on the lobby's card", CasinoTab::Lobby, {0.1f, 0.3f, 0.0f, 0.0f}, -1},
        {"a split before the numbers it lies on", CasinoTab::Roulette, rouletteSpotFraction(50),
         2050},
        {"a straight number", CasinoTab::Roulette, rouletteSpotFraction(17), 2017},
        {"the last zero split", CasinoTab::Roulette, rouletteSpotFraction(111), 2111},
        {"a roulette chip", CasinoTab::Roulette, {0.794f, 0.55f, 0.081f, 0.047f}, 200},
        {"a derby runner row", CasinoTab::Derby, derbySingleRowFraction(7), 3007},
        {"the derby pair (0,1)", CasinoTab::Derby, derbyPairCellFraction(0, 1), 3008},
        {"the derby pair (6,7)", CasinoTab::Derby, derbyPairCellFraction(6, 7), 3035},
        {"a derby cell below the diagonal is no bet", CasinoTab::Derby, derbyPairCellFraction(3, 1),
         -1},
        {"keno number 1", CasinoTab::Keno, kenoNumberFraction(1), 1001},
        {"keno number 80", CasinoTab::Keno, kenoNumberFraction(80), 1080},
        {"a keno chip", CasinoTab::Keno, {0.676f, 0.632f, 0.087f, 0.049f}, 200},
    };
    for (const Case& k : cases) {
        client.casinoTab = k.tab;
        EXPECT_EQ(at(k.at), k.expected) << k.what;
    }

    // Both edges of a rectangle belong to it.
    client.casinoTab = CasinoTab::Lobby;
    // Item 0 is the control with id 50, as in the lobby list above. Its pixel rectangle comes from
    // casinoControlRect, so the edges tested are the ones the hit test itself works with.
    CasinoControlList list;
    buildCasinoControls(&client, list, nullptr);
    const UiRect back = casinoControlRect(&client, list.items[0]);
    EXPECT_EQ(casinoControlAt(&client, back.x, back.y), 50);
    EXPECT_EQ(casinoControlAt(&client, back.x + back.width, back.y + back.height), 50);
    // One pixel past the right edge already misses, which also shows that no other control borders
    // this one there.
    EXPECT_EQ(casinoControlAt(&client, back.x + back.width + 1.0f, back.y), -1);
    // The bet spots follow the same rule: the top left corner of keno number 1 counts as a hit,
    // not just its middle.
    client.casinoTab = CasinoTab::Keno;
    const UiRect one = kenoNumberFraction(1);
    EXPECT_EQ(casinoControlAt(&client, px(one.x), py(one.y)), 1001);
}

// Each case changes one byte that closes its table and aims at a spot that would otherwise answer,
// as the previous test shows for the same kinds of spots.
TEST_F(CasinoControlsTest, SpotsAnswerOnlyWhileTheirTableTakesBets) {
    struct Case {
        const char* what;
        CasinoTab tab;
        size_t offset;
        uint8_t value;
        UiRect at;
    } const cases[] = {
        {"roulette ball in play", CasinoTab::Roulette, kRoulettePhaseOffset, 1,
         rouletteSpotFraction(17)},
        {"roulette result shown", CasinoTab::Roulette, kRoulettePhaseOffset, 2,
         rouletteSpotFraction(50)},
        {"derby betting closed at the post", CasinoTab::Derby, kDerbyPhaseOffset, 1,
         derbySingleRowFraction(0)},
        {"derby racing", CasinoTab::Derby, kDerbyPhaseOffset, 2, derbyPairCellFraction(0, 1)},
        {"keno draw in progress", CasinoTab::Keno, kKenoDrawingAt, 1, kenoNumberFraction(5)},
    };
    // The table is replaced for each case, and holdKenoTicket is called for the other games as
    // well so that the pending draw is cleared there and set for the keno case.
    for (const Case& k : cases) {
        client.casinoTab = k.tab;
        hold(CasinoTableBuilder().u8(k.offset, k.value));
        holdKenoTicket(client, {}, 0, k.offset == kKenoDrawingAt);
        EXPECT_EQ(at(k.at), -1) << k.what;
    }
    // No table: no spot at all.
    GameClient fresh;
    // The same window size as the fixture, because centre() converts with the fixture's box. With
    // another size the point would miss the number and the -1 would prove nothing.
    fresh.clientWidth = 1280;
    fresh.clientHeight = 720;
    fresh.casinoTab = CasinoTab::Keno;
    const auto [x, y] = centre(kenoNumberFraction(5));
    EXPECT_EQ(casinoControlAt(&fresh, x, y), -1);
}

TEST_F(CasinoControlsTest, DisabledControlsAreSkippedByTheHitTest) {
    // Roulette phase 1 disables the bet controls. The hit test then moves on to the spots, finds
    // none at that place and answers -1.
    hold(CasinoTableBuilder().bank(9000).u8(kRoulettePhaseOffset, 1));
    client.casinoTab = CasinoTab::Roulette;
    EXPECT_EQ(at({0.793f, 0.746f, 0.17f, 0.055f}), -1) << "Undo chip while the ball runs";
    client.casinoTab = CasinoTab::Holdem;
    // 4000 is the upper bound of the buy-in, so the +100 control is listed but disabled.
    client.holdemBuyIn = 4000;
    EXPECT_EQ(at({0.415f, 0.827f, 0.07f, 0.063f}), -1) << "+100 at 4000";
}

TEST_F(CasinoControlsTest, TheOpenCommsPanelShieldsTheSpotsBeneathIt) {
    // Derby is open for betting here, so a cell that stops answering can be put down to the panel
    // alone.
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Derby;
    // Pair cells of the higher runners lie inside the comms region.
    const UiRect cell = derbyPairCellFraction(0, 7);
    // Confirms that the cell answers while the panel is closed: pair (0,7) is the seventh pair,
    // 3008 + 6 = 3014. Without this check the -1 below could come from a wrong position.
    ASSERT_EQ(at(cell), 3014);
    client.casinoCommsOpen = 1;
    EXPECT_EQ(at(cell), -1);
    EXPECT_EQ(at({0.945f, 0.175f, 0.024f, 0.043f}), 61) << "its close control still answers";
    EXPECT_EQ(at(derbySingleRowFraction(0)), 3000) << "outside the region the page answers";

    // A click there opens the comms line and bets nothing.
    client.commsInputOpen = 0;
    // The press finds no control under the panel, yet the release is still handled as a click on
    // the panel, so a miss in the hit test does not mean that the click is ignored.
    clickFraction(cell);
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_TRUE(sent().empty());
}

// ---- Clicks and what they send ----

TEST_F(CasinoControlsTest, ClicksSendTheirRequestsWithTheirArguments) {
    // The expected request pins the action numbers. On screen the order is undo, repeat, clear,
    // but the numbers run undo 3, clear 4, repeat 5, and for derby 14, 15, 16, so control 211
    // sends 5 and 212 sends 4.
    struct Case {
        const char* what;
        CasinoTab tab;
        std::function<void(CasinoTableBuilder&)> table;
        std::function<void(CasinoControlsTest&)> act;
        SentRequest expected;
    };
    // Two table setups shared by most cases: a bank of 9000 with no seat, and the seated table.
    // Cases with a queued action or a reservation shape their own.
    const auto open = [](CasinoTableBuilder& t) { t.bank(9000); };
    const auto seated = [](CasinoTableBuilder& t) { t = seatedTable(); };
    const std::vector<Case> cases = {
        {"a straight bet with the chip",
         CasinoTab::Roulette,
         open,
         [](CasinoControlsTest& f) {
             // Any chip other than the initial one will do: it shows that the amount is read from
             // the client and is not fixed at 25. Kind and both numbers come from the allowed-bet
             // entry with the same index as the spot.
             f.client.casinoChipValue = 500;
             f.clickFraction(rouletteSpotFraction(17));
         },
         {2,
          kAllowedRouletteBets[17].kind,
          kAllowedRouletteBets[17].first,
          kAllowedRouletteBets[17].second,
          500,
          {},
          0}},
        {"a split carries both numbers",
         CasinoTab::Roulette,
         open,
         [](CasinoControlsTest& f) { f.clickFraction(rouletteSpotFraction(51)); },
         {2,
          kAllowedRouletteBets[51].kind,
          kAllowedRouletteBets[51].first,
          kAllowedRouletteBets[51].second,
          25,
          {},
          0}},
        {"an outside bet",
         CasinoTab::Roulette,
         open,
         [](CasinoControlsTest& f) { f.clickFraction(rouletteSpotFraction(49)); },
         {2,
          kAllowedRouletteBets[49].kind,
          kAllowedRouletteBets[49].first,
          kAllowedRouletteBets[49].second,
          25,
          {},
          0}},
        {"undo chip", CasinoTab::Roulette, open, [](CasinoControlsTest& f) { f.clickControl(210); },
         plain(3)},
        {"repeat last bets", CasinoTab::Roulette, open,
         [](CasinoControlsTest& f) { f.clickControl(211); }, plain(5)},
        {"clear all bets", CasinoTab::Roulette, open,
         [](CasinoControlsTest& f) { f.clickControl(212); }, plain(4)},
        {"a derby pair",
         CasinoTab::Derby,
         open,
         [](CasinoControlsTest& f) {
             // A derby bet puts its index into first and leaves kind and second at 0. A pair and a
             // single runner differ in that index alone.
             f.client.casinoChipValue = 1000;
             f.clickFraction(derbyPairCellFraction(2, 5));
         },
         {13, 0, derbyPairBetIndex(2, 5), 0, 1000, {}, 0}},
        {"a derby runner",
         CasinoTab::Derby,
         open,
         [](CasinoControlsTest& f) { f.clickFraction(derbySingleRowFraction(4)); },
         {13, 0, 4, 0, 25, {}, 0}},
        {"derby undo", CasinoTab::Derby, open, [](CasinoControlsTest& f) { f.clickControl(220); },
         plain(14)},
        {"derby repeat", CasinoTab::Derby, open, [](CasinoControlsTest& f) { f.clickControl(221); },
         plain(16)},
        {"derby clear", CasinoTab::Derby, open, [](CasinoControlsTest& f) { f.clickControl(222); },
         plain(15)},
        {"a keno ticket with the picks",
         CasinoTab::Keno,
         open,
         [](CasinoControlsTest& f) {
             // The picks must travel in the order they were chosen, not sorted, with the unused
             // places left at 0 and the count telling how many are valid.
             f.client.casinoChipValue = 100;
             f.client.kenoPicks = {9, 80, 1, 33};
             f.client.kenoPickCount = 4;
             f.clickControl(120);
         },
         {6, 0, 0, 0, 100, {9, 80, 1, 33}, 4}},
        {"take a seat with the buy-in", CasinoTab::Holdem, open,
         [](CasinoControlsTest& f) {
             // 3700 differs from the initial 2000 and stays inside 400 to 4000, so the request
             // must carry the chosen buy-in.
             f.client.holdemBuyIn = 3700;
             f.clickControl(100);
         },
         plain(7, 3700)},
        {"cancel a reservation", CasinoTab::Holdem,
         [](CasinoTableBuilder& t) { t.u32(kReservationAt, 2000); },
         [](CasinoControlsTest& f) { f.clickControl(103); }, plain(8)},
        {"cash out", CasinoTab::Holdem, seated, [](CasinoControlsTest& f) { f.clickControl(103); },
         plain(8)},
        {"fold", CasinoTab::Holdem, seated, [](CasinoControlsTest& f) { f.clickControl(110); },
         plain(9)},
        {"call", CasinoTab::Holdem, seated, [](CasinoControlsTest& f) { f.clickControl(111); },
         plain(10)},
        {"cancel a queued fold", CasinoTab::Holdem,
         [](CasinoTableBuilder& t) { t = seatedTable().u8(kQueuedAt, 0); },
         [](CasinoControlsTest& f) { f.clickControl(110); }, plain(12)},
        {"cancel a queued call", CasinoTab::Holdem,
         [](CasinoTableBuilder& t) { t = seatedTable().u8(kQueuedAt, 1); },
         [](CasinoControlsTest& f) { f.clickControl(111); }, plain(12)},
        {"cancel a queued raise", CasinoTab::Holdem,
         [](CasinoTableBuilder& t) { t = seatedTable().u8(kQueuedAt, 2); },
         [](CasinoControlsTest& f) { f.clickControl(112); }, plain(12)},
        {"raise the typed amount", CasinoTab::Holdem, seated,
         [](CasinoControlsTest& f) {
             // The typed digits become the amount. 777 matches none of the button amounts of the
             // seated table, so it can come from the text alone.
             f.client.raiseAmountText = "777";
             f.clickControl(112);
         },
         plain(11, 777)},
        {"the largest typed raise", CasinoTab::Holdem, seated,
         [](CasinoControlsTest& f) {
             // 4294967295 is 2^32 - 1, the largest value the 32-bit amount can hold. It goes out
             // as typed although the table's maximum is 5040: the cap applies to the amount
             // buttons, not to typed text.
             f.client.raiseAmountText = "4294967295";
             f.clickControl(112);
         },
         plain(11, 4294967295u)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // sent() returns everything since the start of the test, so the case counts what was there
        // before and expects exactly one more.
        const size_t before = sent().size();
        CasinoTableBuilder t;
        k.table(t);
        hold(t);
        client.casinoTab = k.tab;
        // The chip goes back to 25 before the action runs, because an earlier case may have
        // changed it and several expectations rely on the initial value. An action that wants
        // another chip sets it after this point.
        client.casinoChipValue = kInitialCasinoChip;
        k.act(*this);
        const auto after = sent();
        // Fatal on purpose: back() below is this case's request only if exactly one was added.
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back(), k.expected);
    }
}

TEST_F(CasinoControlsTest, TypedRaisesThatSendNothing) {
    // Two different outcomes are checked: an amount too large for 32 bits leaves the field in
    // editing, while zero or empty text ends the editing. Neither sends a raise, and the text
    // stays as it was.
    hold(seatedTable());
    client.casinoTab = CasinoTab::Holdem;
    struct Case {
        const char* text;
        bool editingAfter;
    } const cases[] = {
        {"4294967296", true},  // one past 32 bits: nothing changes
        {"9999999999", true},
        {"0", false},
        {"", false},
    };
    // Text and editing are set again for each case, because the zero and empty cases switch the
    // editing off.
    for (const Case& k : cases) {
        client.raiseAmountText = k.text;
        client.raiseAmountEditing = 1;
        // The release alone: the press would already have ended the editing.
        client.pressedCasinoControl = kHoldemRaiseControl;
        // The place of the Raise control, 112, which matches the pressed control set above. Were
        // they different, the release would be dropped and the cases would not reach the amount
        // check.
        const auto [x, y] = centre({0.76f, 0.827f, 0.2f, 0.063f});
        handleCasinoClick(&client, x, y);
        EXPECT_EQ(client.raiseAmountEditing, k.editingAfter ? 1 : 0) << k.text;
        EXPECT_EQ(client.raiseAmountText, k.text);
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(CasinoControlsTest, RaiseAmountButtonsWriteCappedDigits) {
    client.casinoTab = CasinoTab::Holdem;
    // With the seat's bet of 40, half pot is 40 + 1250 + 301 / 2 = 1440, the division dropping the
    // remainder. The pot case gives 40 + 1250 + 300 = 1590. The minimum is applied first and the
    // maximum last, which is why a minimum of 6000 ends as 5040.
    struct Case {
        const char* what;
        uint64_t pot, toCall, minimum, maximum;
        int32_t id;
        const char* expected;
    } const cases[] = {
        {"minimum", 300, 1250, 80, 5040, 113, "80"},
        {"half pot: bet + call + pot / 2", 301, 1250, 80, 5040, 114, "1440"},
        {"pot: bet + call + pot", 300, 1250, 80, 5040, 115, "1590"},
        {"pot never below the minimum", 0, 0, 900, 5040, 115, "900"},
        {"pot capped at the maximum", 90000, 1250, 80, 5040, 115, "5040"},
        {"all in", 300, 1250, 80, 5040, 116, "5040"},
        {"amount field starts at the minimum", 300, 1250, 80, 5040, 117, "80"},
        {"a minimum above the maximum is capped", 300, 1250, 6000, 5040, 113, "5040"},
    };
    for (const Case& k : cases) {
        // Only the four amounts vary; the seat's own bet stays at 40, which the half pot and pot
        // cases include in their sums.
        hold(seatedTable()
                 .u64(kPotAt, k.pot)
                 .u64(kToCallAt, k.toCall)
                 .u64(kMinRaiseAt, k.minimum)
                 .u64(kMaxRaiseAt, k.maximum));
        // The text must be empty for the amount field to start at the minimum; digits from the
        // previous case would be kept instead.
        client.raiseAmountText.clear();
        // Editing starts switched on so that each case can tell whether its click ends it. The
        // field 117 alone leaves it on.
        client.raiseAmountEditing = 1;
        clickControl(k.id);
        EXPECT_EQ(client.raiseAmountText, k.expected) << k.what;
        EXPECT_EQ(client.raiseAmountEditing, k.id == 117 ? 1 : 0) << k.what;
    }
    // The amount field keeps digits already typed.
    client.raiseAmountText = "123";
    clickControl(117);
    EXPECT_EQ(client.raiseAmountText, "123");
    EXPECT_TRUE(sent().empty());
}

TEST_F(CasinoControlsTest, BuyInStepsStayWithinTheirBounds) {
    // Without a table the step controls are enabled but their clicks change nothing, so a table
    // must be held here.
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Holdem;
    // 2000 - 16 * 100 = 400, the lower bound reached exactly. One step fewer would leave the
    // control enabled and the next check would fail.
    for (int i = 0; i < 16; ++i)
        clickControl(101);
    EXPECT_EQ(client.holdemBuyIn, 400u) << "sixteen steps down from 2000";
    EXPECT_EQ(at({0.125f, 0.827f, 0.07f, 0.063f}), -1) << "disabled at 400";
    // 400 + 36 * 100 = 4000, so the upper bound is likewise reached on the last step.
    for (int i = 0; i < 36; ++i)
        clickControl(102);
    EXPECT_EQ(client.holdemBuyIn, 4000u);
    EXPECT_EQ(at({0.415f, 0.827f, 0.07f, 0.063f}), -1) << "disabled at 4000";
    EXPECT_TRUE(sent().empty()) << "buy-in steps are local";
}

TEST_F(CasinoControlsTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Roulette;
    // Straight 17 and its neighbour 18 on the number grid.
    const auto [x17, y17] = centre(rouletteSpotFraction(17));
    const auto [x18, y18] = centre(rouletteSpotFraction(18));
    // The press only records the spot; no bet leaves until a release on the same spot.
    pressCasinoControl(&client, x17, y17);
    EXPECT_EQ(client.pressedCasinoControl, 2017);
    // Releasing on 18 bets on neither number and clears the recorded press, so a later release
    // cannot complete it.
    handleCasinoClick(&client, x18, y18);
    EXPECT_EQ(client.pressedCasinoControl, -1);
    // A release with nothing pressed does nothing either.
    handleCasinoClick(&client, x18, y18);
    EXPECT_TRUE(sent().empty());

    // Chips on one page, PLAY on another: only the control under both ends acts.
    const auto [cx, cy] = centre({0.794f, 0.55f, 0.081f, 0.047f});
    pressCasinoControl(&client, cx, cy);
    handleCasinoClick(&client, cx + 0.2f * box.width, cy);
    EXPECT_EQ(client.casinoChipValue, kInitialCasinoChip);
    // A full click on the same place as a control check: chip 200 is now taken, which shows that
    // the failed attempt above was due to the moved release and not to a wrong position.
    click(cx, cy);
    EXPECT_EQ(client.casinoChipValue, 1u);
}

TEST_F(CasinoControlsTest, TableControlsDoNothingWhenTheTableIsGoneAtTheRelease) {
    hold(CasinoTableBuilder().bank(9000));
    auto& net = NetworkClientAccess::state(client.network);
    struct Case {
        CasinoTab tab;
        UiRect at;
        int32_t id;
    } const cases[] = {
        {CasinoTab::Holdem, {0.125f, 0.827f, 0.07f, 0.063f}, kHoldemBuyInDownControl},
        {CasinoTab::Keno, {0.32f, 0.81f, 0.12f, 0.055f}, kKenoClearControl},
        {CasinoTab::Roulette, {0.793f, 0.746f, 0.17f, 0.055f}, kRouletteUndoControl},
    };
    // Gives Clear something to clear, so an action that slipped through would be visible in the
    // count.
    client.kenoPicks = {1, 2, 3};
    client.kenoPickCount = 3;
    for (const Case& k : cases) {
        // The table has to be held anew in each round, because the previous round removed it
        // before its release.
        hold(CasinoTableBuilder().bank(9000));
        client.casinoTab = k.tab;
        const auto [x, y] = centre(k.at);
        pressCasinoControl(&client, x, y);
        // Shows that the press was accepted while the table was there. Otherwise the unchanged
        // values below could simply mean that nothing had been pressed.
        ASSERT_EQ(client.pressedCasinoControl, k.id);
        net.casinoTablePresent = 0;  // dropped between the press and the release
        handleCasinoClick(&client, x, y);
    }
    EXPECT_EQ(client.holdemBuyIn, kInitialHoldemBuyIn);
    EXPECT_EQ(client.kenoPickCount, 3);
    EXPECT_TRUE(sent().empty());
    // −100 is listed and enabled without a table, yet its click needs one.
    client.casinoTab = CasinoTab::Holdem;
    // The table is still gone from the last round of the loop, so this click runs press and
    // release entirely without one.
    clickControl(kHoldemBuyInDownControl);
    EXPECT_EQ(client.holdemBuyIn, kInitialHoldemBuyIn);
    // The chips do not need the table.
    client.casinoTab = CasinoTab::Keno;
    // The last chip of the second row, id 205, worth 1000.
    clickFraction({0.866f, 0.689f, 0.087f, 0.049f});
    EXPECT_EQ(client.casinoChipValue, 1000u);
}

TEST_F(CasinoControlsTest, ARefusedSendChangesNothingLocally) {
    // 255 stands for no queued action: 0, 1 and 2 are fold, call and raise. Fold, call and raise
    // are therefore fresh requests here and not cancels.
    hold(seatedTable().u8(kQueuedAt, 255));
    auto& net = NetworkClientAccess::state(client.network);
    net.connectionState = ConnectionState::LoginRequired;  // offline
    client.casinoTab = CasinoTab::Holdem;
    client.raiseAmountText = "500";
    const uint32_t buyIn = client.holdemBuyIn;
    // Cash out, fold, call and raise: each is enabled on this table and would send a request when
    // online, so the refusal is what keeps the state unchanged.
    for (int32_t id : {103, 110, 111, 112})
        clickControl(id);
    EXPECT_EQ(client.holdemBuyIn, buyIn);
    EXPECT_EQ(client.raiseAmountText, "500");
    EXPECT_EQ(client.casinoTab, CasinoTab::Holdem);
    // The bank of 50000 covers the chip and three picks are enough for a ticket, so the draw is
    // enabled and the click does reach the send. The picks must survive so that the pilot can try
    // again.
    client.casinoTab = CasinoTab::Keno;
    client.kenoPicks = {1, 2, 3};
    client.kenoPickCount = 3;
    clickControl(120);
    EXPECT_EQ(client.kenoPickCount, 3);
    EXPECT_EQ(client.kenoPicks, (KenoPicks{1, 2, 3}));
    // Checked after going back online, so a request held back while offline and sent later would
    // also be caught.
    net.connectionState = ConnectionState::NetOnline;
    EXPECT_TRUE(sent().empty());
}

// ---- Keno picks ----

TEST_F(CasinoControlsTest, KenoNumbersTogglePicksAndCloseTheGap) {
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Keno;
    // Ten picks, the most a ticket holds, clicked out of numerical order. The list must keep the
    // order of the clicks.
    for (uint8_t n : {5, 17, 80, 1, 2, 3, 4, 6, 7, 8})
        clickFraction(kenoNumberFraction(n));
    ASSERT_EQ(client.kenoPickCount, 10);
    EXPECT_EQ(client.kenoPicks, (KenoPicks{5, 17, 80, 1, 2, 3, 4, 6, 7, 8}));
    // With all ten places taken, an unpicked number is ignored: it neither replaces an older pick
    // nor changes the count.
    clickFraction(kenoNumberFraction(9));
    EXPECT_EQ(client.kenoPickCount, 10) << "an eleventh pick does nothing";
    EXPECT_EQ(client.kenoPicks, (KenoPicks{5, 17, 80, 1, 2, 3, 4, 6, 7, 8}));
    // Clicking a picked number removes it. 17 sits at index 1, so the eight picks after it move
    // one place forward and the freed last place becomes 0.
    clickFraction(kenoNumberFraction(17));
    EXPECT_EQ(client.kenoPickCount, 9);
    EXPECT_EQ(client.kenoPicks, (KenoPicks{5, 80, 1, 2, 3, 4, 6, 7, 8, 0}));
    // 8 is the last of the nine picks, so nothing moves and its place is set to 0. This covers the
    // end of the list, where the shift has no work to do.
    clickFraction(kenoNumberFraction(8));
    EXPECT_EQ(client.kenoPicks, (KenoPicks{5, 80, 1, 2, 3, 4, 6, 7, 0, 0}));
    clickControl(kKenoClearControl);
    EXPECT_EQ(client.kenoPickCount, 0);
    EXPECT_EQ(client.kenoPicks, KenoPicks{});
    EXPECT_TRUE(sent().empty());
}

// The picks the rule gives for a generator's outputs, written out from the formula.
KenoPicks expectedQuickPick(std::mt19937 rng, uint8_t n) {
    // The generator comes in by value, so working out the expectation does not advance the
    // client's own. It must be called after seeding and before kenoQuickPick.
    std::array<uint8_t, 80> a{};
    for (int i = 0; i < 80; ++i)
        a[i] = static_cast<uint8_t>(i + 1);
    // A partial shuffle: step i swaps one of the places from i on into place i, so n steps give n
    // different numbers using one generator output each.
    for (int i = 0; i < n; ++i) {
        const uint32_t u = rng();
        // The upper 24 bits of the output, divided by 2^24, give a fraction below 1. Multiplied by
        // a little less than 80 - i it keeps j at 79 or below. The default-seeded generator first
        // yields 3499211612: the fraction is about 0.8147, times 79.999 is 65.18, so j = 65 and
        // the first pick is 66.
        const int j = i + static_cast<int>((u >> 8) / 16777216.0 * (80 - i - 0.001));
        // The displaced number moves to place j and stays available for later steps, while the
        // chosen one lies before the range still being drawn from and cannot come up again.
        std::swap(a[i], a[j]);
    }
    KenoPicks out{};
    std::copy(a.begin(), a.begin() + n, out.begin());
    return out;
}

TEST_F(CasinoControlsTest, QuickPickFollowsTheGeneratorAndTheMenu) {
    // The default-seeded generator's first ten outputs, worked through the rule by hand.
    client.rng.seed(std::mt19937::default_seed);
    // Written-out numbers guard against the same mistake being made in both the client's rule and
    // expectedQuickPick.
    kenoQuickPick(&client, 10);
    EXPECT_EQ(client.kenoPicks, (KenoPicks{66, 12, 73, 68, 14, 78, 74, 24, 54, 31}));
    // All sizes the menu offers, 3 to 10, each with its own seed.
    for (uint8_t n = 3; n <= 10; ++n) {
        client.rng.seed(1234 + n);
        const KenoPicks expected = expectedQuickPick(client.rng, n);
        // Stale values fill all ten places. As the expected ticket has zeros after the first n,
        // this shows that a quick pick also clears the places it does not use.
        client.kenoPicks.fill(77);
        kenoQuickPick(&client, n);
        EXPECT_EQ(client.kenoPicks, expected) << int{n};
        EXPECT_EQ(client.kenoPickCount, n);
        EXPECT_TRUE(isValidKenoTicket(client.kenoPicks, n)) << "distinct numbers 1..80";
    }
    // Through the menu: 123 opens it, an entry picks that many and closes it.
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Keno;
    clickControl(kKenoQuickPickControl);
    ASSERT_EQ(client.kenoPickMenuOpen, 1);
    // Seeded right before the entry is clicked and copied on the next line, so both computations
    // start from the same generator state.
    client.rng.seed(99);
    const KenoPicks seven = expectedQuickPick(client.rng, 7);
    // Entries start at 3 picks, so entry 4 stands for 3 + 4 = 7.
    clickControl(kKenoPickMenuControl + 4);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_EQ(client.kenoQuickPickCount, 7);
    EXPECT_EQ(client.kenoPicks, seven);
    EXPECT_EQ(client.kenoPickCount, 7);

    // A press anywhere else closes the menu and presses nothing.
    clickControl(kKenoQuickPickControl);
    ASSERT_EQ(client.kenoPickMenuOpen, 1);
    // The place of chip 200, worth 1. Had the press gone through to it, the chip value would
    // change from its initial 25.
    const auto [x, y] = centre({0.676f, 0.632f, 0.087f, 0.049f});
    pressCasinoControl(&client, x, y);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_EQ(client.pressedCasinoControl, -1);
    // The release lands on the same chip, but as the press recorded -1 there is nothing to
    // complete.
    handleCasinoClick(&client, x, y);
    EXPECT_EQ(client.casinoChipValue, kInitialCasinoChip) << "the chip under the press is not set";
    // 123 again closes it.
    clickControl(kKenoQuickPickControl);
    clickControl(kKenoQuickPickControl);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(CasinoControlsTest, SpeedButtonsSetTheLocalDrawPace) {
    hold(CasinoTableBuilder().bank(9000));
    client.casinoTab = CasinoTab::Keno;
    auto& net = NetworkClientAccess::state(client.network);
    // Speeds 1 to 3 belong to the controls 130 to 132. Taking them out of order makes each click
    // change the value the previous one set.
    for (int32_t s : {3, 1, 2}) {
        clickControl(kKenoSpeedControl + s - 1);
        EXPECT_EQ(net.casinoState.kenoDraw.drawSpeed, s);
    }
    EXPECT_TRUE(sent().empty());
}

// ---- Pages ----

TEST_F(CasinoControlsTest, PlayOpensItsPageAndResetsTheEditing) {
    const CasinoTab pages[] = {CasinoTab::Holdem, CasinoTab::Keno, CasinoTab::Roulette,
                               CasinoTab::Derby};
    // PLAY controls 10 to 13 open the pages in the order of the array above, so the two must be
    // kept in step.
    for (int32_t k = 0; k < 4; ++k) {
        client.casinoTab = CasinoTab::Lobby;
        // A typed raise amount must not survive a change of page, so each round starts with some
        // text.
        client.raiseAmountText = "55";
        clickControl(kCasinoPlayControl + k);
        EXPECT_EQ(client.casinoTab, pages[k]);
        EXPECT_TRUE(client.raiseAmountText.empty());
    }
    // The release alone with the menu and the editing left on: PLAY turns both off.
    client.casinoTab = CasinoTab::Lobby;
    client.kenoPickMenuOpen = 1;
    client.raiseAmountEditing = 1;
    // The press is filled in by hand, because a real one outside the menu and the amount field
    // would already have closed the first and ended the editing of the second.
    client.pressedCasinoControl = kCasinoPlayControl;
    const auto [x, y] = centre({0.044f, 0.465f, 0.438f, 0.058f});
    handleCasinoClick(&client, x, y);
    EXPECT_EQ(client.casinoTab, CasinoTab::Holdem);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_EQ(client.raiseAmountEditing, 0);
}

TEST_F(CasinoControlsTest, KenoPageTakesTheLastTicketsPicksWhenTheDrawOrAnEmptyBoardAsks) {
    // The last ticket's picks replace the pilot's own in two situations: a draw is running, or no
    // own picks exist. In both the ticket must have picks to give, which the last case covers.
    struct Case {
        const char* what;
        uint8_t ticketCount;
        bool drawing;
        KenoPicks own;
        uint8_t ownCount;
        KenoPicks expected;
    } const cases[] = {
        {"no own picks: the ticket's", 3, false, {}, 0, {11, 22, 33}},
        {"a draw in progress: the ticket's", 3, true, {1, 2, 3, 4}, 4, {11, 22, 33}},
        {"own picks and no draw: kept", 3, false, {1, 2, 3, 4}, 4, {1, 2, 3, 4}},
        {"a ticket without picks: kept", 0, true, {1, 2, 3, 4}, 4, {1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        hold(CasinoTableBuilder().bank(9000));
        // Set after the table is held, and for each case anew, so neither ticket nor draw carries
        // over.
        holdKenoTicket(client, k.ticketCount ? KenoPicks{11, 22, 33} : KenoPicks{}, k.ticketCount,
                       k.drawing);
        client.casinoTab = CasinoTab::Lobby;
        client.kenoPicks = k.own;
        client.kenoPickCount = k.ownCount;
        // The second PLAY control opens keno. The picks are taken over on entering the page, which
        // is why each case starts from the lobby.
        clickControl(kCasinoPlayControl + 1);
        EXPECT_EQ(client.kenoPicks, k.expected) << k.what;
        // The same rule as a formula: the count becomes the ticket's 3 when the ticket has picks
        // and either a draw runs or the own board is empty. Otherwise the own count stays.
        EXPECT_EQ(client.kenoPickCount,
                  k.ticketCount && (k.drawing || !k.ownCount) ? 3 : k.ownCount)
            << k.what;
    }
}

TEST_F(CasinoControlsTest, CommsButtonsOpenAndCloseTheLine) {
    client.casinoTab = CasinoTab::Holdem;
    client.raiseAmountEditing = 1;
    // Set directly so that the release itself has to end the raise editing; a real press on the
    // Comms control would have ended it beforehand.
    client.pressedCasinoControl = kCasinoCommsControl;
    const auto [x, y] = centre({0.723f, 0.045f, 0.12f, 0.055f});
    handleCasinoClick(&client, x, y);
    EXPECT_EQ(client.casinoCommsOpen, 1);
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_EQ(client.chatChannel, 3) << "the casino channel";
    EXPECT_EQ(client.raiseAmountEditing, 0);
    // The close control is listed only while the panel is open, so this click also depends on the
    // opening above having worked.
    clickControl(kCasinoCommsCloseControl);
    EXPECT_EQ(client.casinoCommsOpen, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
}

TEST_F(CasinoControlsTest, APressElsewhereEndsRaiseEditing) {
    hold(seatedTable());
    client.casinoTab = CasinoTab::Holdem;
    // A full click on the amount field is what turns the editing on; the seated table is needed
    // for the field to be listed and enabled.
    clickControl(kHoldemRaiseAmountControl);
    ASSERT_EQ(client.raiseAmountEditing, 1);
    // The middle of the amount field itself, control 117.
    const auto [x, y] = centre({0.53f, 0.827f, 0.21f, 0.063f});
    pressCasinoControl(&client, x, y);
    EXPECT_EQ(client.raiseAmountEditing, 1) << "pressing the field again keeps it";
    handleCasinoClick(&client, x, y);
    // A press is enough to end the editing; no release follows.
    pressCasinoControl(&client, px(0.3f), py(0.3f));
    EXPECT_EQ(client.raiseAmountEditing, 0);
}

}  // namespace
}  // namespace halcyra::testing
