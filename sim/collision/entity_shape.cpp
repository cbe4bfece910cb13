/*
 * Packs a zone entity's heading, shields, flags and shape numbers into the descriptor that the
 * hull rules read.
 */
#include "sim/collision/entity_shape.h"

#include "rules/ship_classes.h"

namespace halcyra {

HullDescriptor entityShapeDescriptor(const ZoneEntity& e) {
    HullDescriptor d;
    d.heading = e.angle;
    d.shieldValue = e.shields;
    d.flags = static_cast<uint8_t>((e.shapeFlagB ? 0x80 : 0) | (e.overseer ? 0x40 : 0) |
                                   (e.elite ? 0x08 : 0));
    d.entityType = e.shapeKind;
    d.sizeClass = e.shapeVariant;
    // A negative index means no specialist and becomes 255, because the unsigned field cannot hold
    // it.
    d.variant = e.specialistIndex < 0 ? 255 : static_cast<uint8_t>(e.specialistIndex);
    d.hullClass = e.entityNumber == 0 || !isRealHullClass(e.hullClass) ? 255 : e.hullClass;
    return d;
}

}  // namespace halcyra
