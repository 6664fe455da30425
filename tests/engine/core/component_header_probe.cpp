/*
 * Looks the sibling up afresh on each call; null while there is none.
 */
#include "tests/engine/core/component_header_probe.h"

HeaderOnlyProbe* HeaderOnlyNeighbour::FindProbe() const { return GetComponent<HeaderOnlyProbe>(); }
