#pragma once
// The shape parameters of a zone entity in the form the hull outline rules read them, so that a
// locally flown ship and a replicated one are shaped by the same rules.

#include "rules/hull_shapes.h"
#include "sim/zones/zone_entity.h"

namespace halcyra {

// The descriptor of a zone entity, as a replicated ship record carries it. The own ship (entity
// number 0) has no hull class here: its shape comes from the active ship.
HullDescriptor entityShapeDescriptor(const ZoneEntity& entity);

}  // namespace halcyra
