/*
 * Scales waits by one shared factor; a new factor affects waits computed afterwards, not timers
 * already running.
 */
#include "notices/user_delays.h"

#include <algorithm>
#include <cmath>

namespace {

double g_factor = 1.0;

} // namespace

namespace UserDelays {

int ms(int normalMs)
{
    if (normalMs <= 0)
        return normalMs;
    // Factor 0.001 turns 400 into 0.4, which rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(normalMs * g_factor)));
}

void setFactor(double factor) { g_factor = factor; }

} // namespace UserDelays
