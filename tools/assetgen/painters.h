#pragma once
// The painters of every picture group, and the hull painter they share.

#include <vector>

#include "rules/hull_shapes.h"
#include "tools/assetgen/asset_catalog.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/rng.h"

namespace halcyra::assetgen {

using Outline = std::vector<OutlinePoint>;

Outline outlineOf(const HullShape& shape);

// Equipment drawn on a hull by its role.
enum class HullDetail : uint8_t { Plain, Guns, Mining, MissileBays, Worn, Scrap, Cargo, SensorEye };

struct HullStyle {
    Rgb metal;
    Rgb accent;
    Rgb glass;
    Rgb flame;
    int stripes = 2;
    bool cockpit = true;
    bool engines = true;
    HullDetail detail = HullDetail::Plain;
    int factionMarkings = -1;  // 0-5: the faction's own hull pattern
};

// Draws a ship seen from above inside its outline, nose toward +x, in the current user
// frame of `cr` (outline units). Nozzles sit at the rear of the outline, 0.2 of the width
// to each side, where the flames are drawn.
void paintHull(cairo_t* cr, const Outline& outline, const HullStyle& style, Rng& rng);
// What a station carries besides its ring and hub.
enum class StationExtra : uint8_t {
    None,
    Dishes,
    Containers,
    Tanks,
    BigDish,
    DockingArms,
    HexCore,
    Wrecks,
    Beacons
};

// A round station inside its outline, readable at any rotation.
void paintStation(cairo_t* cr, const Outline& outline, Rgb metal, Rgb accent, int spokes, Rng& rng,
                  StationExtra extra = StationExtra::None);
void outlinePath(cairo_t* cr, const Outline& outline, double scale = 1.0);

Image paintClassShip(const AssetSpec& asset);
Image paintFactionPicture(const AssetSpec& asset);
Image paintGenericRaider(const AssetSpec& asset);
Image paintModularShip(const AssetSpec& asset);
Image paintPlayerShip(const AssetSpec& asset);
Image paintWindowIcon();

// An icon motif in the [-0.7, 0.7] square of the current frame, without its badge.
void paintIconMotif(cairo_t* cr, Motif motif, Rgb accent);

Image paintIcon(const AssetSpec& asset);
Image paintSystemIcon(const AssetSpec& asset);
Image paintCoreVariant(const AssetSpec& asset);
Image paintResource(const AssetSpec& asset);
Image paintUpgradeIcon(const AssetSpec& asset);

Image paintBackground(const AssetSpec& asset);
Image paintAsteroidSheet(const AssetSpec& asset);
Image paintWorldSingle(const AssetSpec& asset);
Image paintUiSingle(const AssetSpec& asset);

// An opaque dark nebula over the whole canvas, hue from the layer colour.
void paintNebula(Canvas& canvas, Rgb hue, Rng& rng);

}  // namespace halcyra::assetgen
