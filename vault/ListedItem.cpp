#include "vault/ListedItem.h"

ListedItem::~ListedItem() = default;
