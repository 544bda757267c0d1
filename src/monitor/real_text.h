// A board real as the runtime system writes it in the free form: the
// exact value rounded half up to 7 significant digits, without trailing
// zeros; outside 0.0001 to 9999999 in the exponent form (1.5E-07).
#pragma once
#include <string>

#include "translators/common/real_format.h"

std::string realFreeForm(const TargetReal& r);
