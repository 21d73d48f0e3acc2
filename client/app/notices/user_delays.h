#pragma once

// The waits a person is meant to notice: how long toasts, banners and floating messages stay, and
// how long the client lets pass before it reports a change of connection or shows what it queued.
// Every such wait goes through ms(), so tests can shorten them all with one factor and none of them
// waits real seconds; the program keeps the factor 1.
namespace UserDelays {

// `normalMs` at the current factor; a positive wait stays at least 1 ms.
int ms(int normalMs);
void setFactor(double factor);

} // namespace UserDelays
