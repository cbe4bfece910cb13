/*
 * Draws one sensor contact as a compact list row or as a full card, placing each part by fractions
 * of the rectangle it is given, so both forms scale with it. Each form has describeContact fill
 * the titles and then derives its lines from them, while colours follow the contact's standing,
 * threat and lock state. The lock glyph serves both forms. The working strings are shared per
 * thread, so the order in which they are filled and used matters.
 */
#include "hud/targets/contact_card.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "hud/targets/contact_card_content.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

// Text scales, as factors of the UI scale.
constexpr float kRowTextScale = 0.72f;
constexpr float kHudTextScale = 0.78f;
constexpr float kTitleScale = 0.8f;
constexpr float kArmedCountScale = 0.65f;

// Colours of the row form.
constexpr Color kRowByline{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kRowDistance{0.76f, 0.79f, 0.81f, 0.57f};

// Colours of the card form.
constexpr Color kThreatWeaponsFill{0.3f, 0.045f, 0.035f, 0.9f};
constexpr Color kThreatTrackingFill{0.23f, 0.105f, 0.035f, 0.88f};
constexpr Color kQuietFill{0.004f, 0.012f, 0.027f, 0.6f};
constexpr Color kAcquiring{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kLocked{0.45f, 0.94f, 1.0f, 1.0f};
constexpr Color kSelectedBar{0.85f, 1.0f, 1.0f, 1.0f};
constexpr float kDispositionBarAlpha = 0.6f;
constexpr Color kBottomRule{0.35f, 0.58f, 0.68f, 0.6f};
constexpr float kPictureOpacity = 0.6f;
constexpr Color kCardDistance{0.85f, 1.0f, 1.0f, 0.6f};
constexpr Color kArmedCount{0.85f, 1.0f, 1.0f, 0.8f};
constexpr Color kGaugeTrack{0.22f, 0.25f, 0.28f, 0.65f};
// Indexed by gauge position, in the order drawGauges lists its values: shield, hull, third.
constexpr std::array<Color, 3> kGaugeFills = {
    {{0.34f, 0.57f, 0.7f, 0.85f}, {0.39f, 0.66f, 0.49f, 0.85f}, {0.72f, 0.62f, 0.38f, 0.85f}}};
constexpr Color kGaugeHatch{0.42f, 0.45f, 0.48f, 0.5f};

// Colours of the lock glyph.
constexpr Color kGlyphDisc{0.12f, 0.2f, 0.26f, 0.94f};
constexpr Color kGlyphSelected{0.45f, 0.94f, 1.0f, 1.0f};
constexpr Color kGlyphLocked{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kGlyphHovered{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kGlyphResting{0.35f, 0.58f, 0.68f, 1.0f};

// Row form, as fractions of the row R; the texts as fractions of the text area (X, V).
constexpr UiRect kRowGlyph{0.0f, 0.0f, 0.12f, 1.0f};
constexpr float kRowTextLeft = 0.13f, kRowTextWidth = 0.87f;
constexpr UiRect kRowFirstLine{0.025f, 0.0f, 0.73f, 0.53f};
constexpr UiRect kRowSecondLine{0.025f, 0.53f, 0.73f, 0.44f};
constexpr UiRect kRowDistanceBox{0.755f, 0.0f, 0.23f, 0.87f};

// Card form, as fractions of the card R.
constexpr UiRect kTopStripe{0.01f, 0.0f, 0.98f, 0.035f};
constexpr UiRect kSelectedStripe{0.0f, 0.0f, 0.017f, 1.0f};
constexpr UiRect kDispositionStripe{0.0f, 0.0f, 0.008f, 1.0f};
constexpr UiRect kBottomRuleBox{0.0f, 0.98f, 1.0f, 0.02f};
constexpr float kPictureX = 0.115f, kPictureY = 0.69f, kPictureHalfSize = 0.19f;  // of R.h
constexpr UiRect kCardGlyph{0.015f, 0.035f, 0.2f, 0.5f};
constexpr UiRect kTitleBox{0.18f, 0.005f, 0.8f, 0.24f};
constexpr UiRect kLockLineBox{0.24f, 0.26f, 0.735f, 0.21f};
constexpr UiRect kStatusLineBox{0.24f, 0.47f, 0.735f, 0.19f};
constexpr UiRect kDistanceBox{0.24f, 0.67f, 0.44f, 0.2f};
constexpr UiRect kArmedCountBox{0.68f, 0.67f, 0.295f, 0.2f};
constexpr float kGaugeLeft = 0.025f, kGaugeStep = 0.325f, kGaugeTop = 0.915f, kGaugeWidth = 0.3f,
                kGaugeHeight = 0.05f;
constexpr int kHatchMarks = 12;
constexpr size_t kContainerGauge = 1;  // a container reports its hull only

// Lock glyph, as fractions of its radius r = 0.34 min(w, h).
constexpr float kGlyphRadius = 0.34f;
constexpr float kTickInner = 0.8f, kTickOuter = 1.3f;
// Side of the square the lock number is fitted into. Its corners lie about 1.02 r from the centre,
// so the number fills the disc without spreading over the ticks.
constexpr float kNumberBox = 1.44f;
constexpr float kDotRadius = 0.2f;

constexpr std::string_view kDistanceUnit = " Rz";
constexpr std::string_view kArmedSuffix = " ARMED";

// Texts drawn every frame keep their room between frames.
struct CardTexts {
    ContactTitles titles;
    std::string line;
    // Used in turn for the glyph's lock number, the distance and the armed count, each overwriting
    // the last. Do not keep a text here across a call to drawContactGlyph.
    std::string number;
};
CardTexts& cardTexts() {
    thread_local CardTexts texts;
    return texts;
}

void fillFraction(GameClient* client, const UiRect& r, const UiRect& f, const Color& colour) {
    const UiRect box = subRect(r, f);
    drawFilledRect(client, {box.x, box.y}, box.width, box.height, colour);
}

void distanceText(uint16_t distance, std::string* out) {
    formatThousands(distance, out);
    out->append(kDistanceUnit);
}

// A name keeps the scale it is given unless it would run out of its box, where it is made
// narrower: a long pilot or hull name never runs into the distance or off the card. Measured at
// scale 1, whose layouts the overlay keeps, so a steady frame measures from its cache.
void addNameText(TextOverlay& overlay, std::string_view text, const UiRect& box, TextAlign align,
                 const Color& colour, float scale) {
    const float width = overlay.measureTextWidth(text, TextStyle::Regular12, 1.0f);
    // Text 200 wide at scale 1 and asked for at 0.8 needs 160; in a box 120 wide the scale drops
    // to 120 / 200 = 0.6. The test for a positive width keeps an empty text out of the division.
    if (width > 0.0f && width * scale > box.width) scale = box.width / width;
    overlay.addText(text, box, TextStyle::Regular12, align, colour, scale, false);
}

bool isSelected(const GameClient* client, ContactRef ref) {
    // A reference with id 0 stands for no contact, so it is never selected, even when
    // selectedTarget holds the same empty reference.
    return ref.id != 0 && (client->selectedTarget == ref);
}

// Returns a reference to a constant with static lifetime. The levels 2 and 1 are the ones
// contactStatusLine puts into words, so fill and status line have to change together.
const Color& threatFill(uint8_t threat) {
    if (threat == 2) return kThreatWeaponsFill;
    if (threat == 1) return kThreatTrackingFill;
    return kQuietFill;
}

bool isNoReading(uint8_t percent) {
    // Values above kConditionMax are not conditions but mean that nothing was measured.
    return percent > kConditionMax;
}

void drawGauge(GameClient* client, const UiRect& R, size_t i, uint8_t percent) {
    // On a card 400 wide, gauge 1 starts at 0.35 * 400 = 140 and is 120 wide.
    const UiRect G{R.x + (kGaugeLeft + kGaugeStep * static_cast<float>(i)) * R.width,
                   R.y + kGaugeTop * R.height, kGaugeWidth * R.width, kGaugeHeight * R.height};
    drawFilledRect(client, {G.x, G.y}, G.width, G.height, kGaugeTrack);
    if (!isNoReading(percent)) {
        // A reading of 75 fills 90 of a 120 wide track; a reading of 0 leaves the bare track,
        // which is why a missing reading needs a look of its own.
        drawFilledRect(client, {G.x, G.y}, static_cast<float>(percent) / 100.0f * G.width, G.height,
                       kGaugeFills[i]);
        return;
    }
    // No reading: hatched instead of filled, so it never reads as an empty gauge.
    const float step = G.width / kHatchMarks;
    // Each mark covers the first half of its step: a 120 wide gauge gets bars 5 wide every 10, the
    // last one ending at 115, inside the track.
    for (int j = 0; j < kHatchMarks; ++j)
        drawFilledRect(client, {G.x + static_cast<float>(j) * step, G.y}, step / 2.0f, G.height,
                       kGaugeHatch);
}

// Asteroids have no condition to show. A container's single value goes to the middle position, so
// hull keeps the same place and colour on every card that shows it.
void drawGauges(GameClient* client, const UiRect& R, const SensorContact& c) {
    if (c.kind == kContactAsteroid) return;
    if (c.kind == kContactContainer) {
        drawGauge(client, R, kContainerGauge, c.hullPercent);
        return;
    }
    const std::array<uint8_t, 3> values{c.shieldPercent, c.hullPercent, c.thirdPercent};
    for (size_t i = 0; i < values.size(); ++i)
        drawGauge(client, R, i, values[i]);
}

void drawPicture(GameClient* client, const UiRect& R, const SensorContact& c) {
    const ContactPicture picture = contactPicture(c);
    // A negative slot means there is no picture. It must be caught before the cast below, which
    // would turn it into a huge index.
    if (picture.slot < 0) return;
    const platform::GpuTexture* texture = client->textures.slots[static_cast<size_t>(picture.slot)];
    if (texture == nullptr) return;
    const Vec2 centre{R.x + kPictureX * R.width, R.y + kPictureY * R.height};
    // Both half sizes come from the card's height, so the picture stays square whatever the card's
    // proportions.
    const float half = kPictureHalfSize * R.height;
    if (picture.sheetCell)
        drawSpriteRegion(client, centre, half, half, picture.uLeft, picture.vTop, picture.uRight,
                         picture.vBottom, texture, kPictureOpacity);
    else
        drawSprite(client, centre, half, texture, kPictureOpacity);
}

// The glyph takes the left 0.12 of the row and the text area starts at 0.13. The two name lines
// may shrink to fit their boxes, while the distance keeps its scale at the right edge.
void drawRowForm(GameClient* client, const SensorContact& c, const UiRect& R) {
    drawContactGlyph(client, subRect(R, kRowGlyph), ContactRef{c.id, c.kind}, true);
    const UiRect text{R.x + kRowTextLeft * R.width, R.y, kRowTextWidth * R.width, R.height};
    const float scale = kRowTextScale * uiScale(client);
    const Color standing = dispositionColour(contactStanding(c));
    CardTexts& t = cardTexts();
    // Has to run before the headline and byline are taken, as both read the titles filled here;
    // otherwise the row would show those of the contact drawn before it.
    describeContact(client, c, &t.titles);
    contactRowHeadline(c, t.titles, &t.line);
    TextOverlay& overlay = client->textOverlay;
    addNameText(overlay, t.line, subRect(text, kRowFirstLine), TextAlign::Leading, standing, scale);
    // A machine ship's byline opens with its disposition word, so it takes the standing's colour;
    // the other kinds use the fixed byline colour.
    addNameText(overlay, contactByline(c, t.titles), subRect(text, kRowSecondLine),
                TextAlign::Leading, c.kind == kContactMachineShip ? standing : kRowByline, scale);
    distanceText(c.distance, &t.number);
    overlay.addText(t.number, subRect(text, kRowDistanceBox), TextStyle::Regular12,
                    TextAlign::Trailing, kRowDistance, scale, false);
}

void drawCardForm(GameClient* client, const SensorContact& c, const UiRect& R) {
    const ContactRef ref{c.id, c.kind};
    // Read once and used for the top stripe, the lock line and the status line, so the three agree
    // within a frame. Above 0 the lock is still being acquired.
    const float lockSeconds = lockSecondsRemaining(client, ref);
    const bool selected = isSelected(client, ref);
    const int32_t assigned = weaponsAssignedTo(client, ref);
    const Color standing = dispositionColour(contactStanding(c));

    flushBatchAndRestore2DStates(client);
    drawFilledRect(client, {R.x, R.y}, R.width, R.height, threatFill(c.threat));
    fillFraction(client, R, kTopStripe, lockSeconds > 0.0f ? kAcquiring : kLocked);
    // The selection bar goes down before the narrower disposition stripe, which then covers only
    // its left part: on a card 400 wide, 3.2 of 6.8. In the other order the bar would hide the
    // stripe.
    if (selected) fillFraction(client, R, kSelectedStripe, kSelectedBar);
    fillFraction(client, R, kDispositionStripe,
                 Color{standing.r, standing.g, standing.b, kDispositionBarAlpha});
    fillFraction(client, R, kBottomRuleBox, kBottomRule);
    drawGauges(client, R, c);
    // The picture is drawn at once: the fills under it go first.
    flushGeometryBatch(client);
    drawPicture(client, R, c);

    // Cards pass false for hovering, so only rows light up under the pointer. The glyph may write
    // the shared number string, so it is drawn before the distance and armed count are built
    // there.
    drawContactGlyph(client, subRect(R, kCardGlyph), ref, false);
    CardTexts& t = cardTexts();
    describeContact(client, c, &t.titles);
    TextOverlay& overlay = client->textOverlay;
    const float scale = uiScale(client);
    addNameText(overlay, contactHeadline(c, t.titles), subRect(R, kTitleBox), TextAlign::Centre,
                standing, kTitleScale * scale);
    lockLineText(lockSeconds, selected, &t.line);
    drawHudText(client, R, t.line, kLockLineBox.x, kLockLineBox.y, kLockLineBox.width,
                kLockLineBox.height, lockSeconds > 0.0f ? kAcquiring : kLocked);
    const ContactStatusLine status = contactStatusLine(c, assigned, lockSeconds);
    // The status is empty for a contact other than a machine ship that neither threatens the pilot
    // nor has weapons assigned.
    if (!status.text.empty())
        drawHudText(client, R, status.text, kStatusLineBox.x, kStatusLineBox.y,
                    kStatusLineBox.width, kStatusLineBox.height, status.colour);
    distanceText(c.distance, &t.number);
    drawHudText(client, R, t.number, kDistanceBox.x, kDistanceBox.y, kDistanceBox.width,
                kDistanceBox.height, kCardDistance);
    t.number.assign(std::to_string(assigned));
    t.number.append(kArmedSuffix);
    overlay.addText(t.number, subRect(R, kArmedCountBox), TextStyle::Regular12, TextAlign::Trailing,
                    kArmedCount, kArmedCountScale * scale, false);
}

}  // namespace

void drawContactCard(GameClient* client, const SensorContact& contact, const UiRect& rect,
                     int form) {
    // Any form value other than kContactCardFull draws the row.
    if (form == kContactCardFull)
        drawCardForm(client, contact, rect);
    else
        drawRowForm(client, contact, rect);
}

void drawContactGlyph(GameClient* client, const UiRect& R, ContactRef ref, bool hoverable) {
    const int32_t slot = targetLockSlot(client, ref);
    // In a 40 by 30 rectangle r is 0.34 * 30 = 10.2. The ticks reach 1.3 r, about 13.3, so they
    // stay within the half height of 15.
    const float r = kGlyphRadius * std::min(R.width, R.height);
    const float cx = R.x + R.width / 2.0f, cy = R.y + R.height / 2.0f;
    const float mx = static_cast<float>(client->mouseX), my = static_cast<float>(client->mouseY);
    // All four edges count as inside, so two glyph rectangles that share an edge can both light up
    // when the pointer is exactly on it.
    const bool hovered =
        hoverable && mx >= R.x && mx <= R.x + R.width && my >= R.y && my <= R.y + R.height;
    // The first match wins: selected, then locked, then hovered. Hovering therefore shows only on
    // a contact that is neither selected nor locked.
    const Color& colour = isSelected(client, ref) ? kGlyphSelected
                          : slot != 0             ? kGlyphLocked
                          : hovered               ? kGlyphHovered
                                                  : kGlyphResting;
    const float stroke = uiScale(client);
    TextOverlay& overlay = client->textOverlay;
    overlay.addCircle(cx, cy, r, 0.0f, kGlyphDisc);
    overlay.addCircle(cx, cy, r, stroke, colour);
    // Unit vectors for the right, bottom, left and top ticks, as y grows downwards. Each tick runs
    // from 0.8 r to 1.3 r and so crosses the ring.
    constexpr std::array<Vec2, 4> kTickDirections{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (const Vec2& d : kTickDirections)
        overlay.addLine(cx + d.x * kTickInner * r, cy + d.y * kTickInner * r,
                        cx + d.x * kTickOuter * r, cy + d.y * kTickOuter * r, stroke, colour);
    // Slot 0 means not locked; lock numbers shown to the pilot therefore start at 1.
    if (slot == 0) {
        overlay.addCircle(cx, cy, kDotRadius * r, 0.0f, colour);
        return;
    }
    std::string& number = cardTexts().number;
    number.assign(std::to_string(slot));
    const float side = kNumberBox * r;
    overlay.addFittedText(number, UiRect{cx - side / 2.0f, cy - side / 2.0f, side, side},
                          TextStyle::Regular12, colour, stroke);
}

void drawHudText(GameClient* client, const UiRect& card, std::string_view text, float fx, float fy,
                 float fw, float fh, const Color& colour) {
    client->textOverlay.addText(text, subRect(card, fx, fy, fw, fh), TextStyle::Regular12,
                                TextAlign::Leading, colour, kHudTextScale * uiScale(client), false);
}

}  // namespace halcyra
