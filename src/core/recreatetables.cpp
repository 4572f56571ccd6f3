#include "core/vexa.h"

void Vexa::recreateTables() {}
