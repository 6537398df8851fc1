#pragma once

#include "content/ItemListing.h"

class VaultItem;

// What the content model reads of an index row besides the payload.
ItemListing listingOf(const VaultItem& item);
