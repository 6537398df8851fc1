/*
 * Gives the abstract step its out-of-line virtual destructor, for deletion through the base.
 */
#include "vault/UnlockStep.h"

UnlockStep::~UnlockStep() = default;
