#pragma once

#include "store/camp_store.h"

#include <string>

namespace curavel::camp {

// A prescribed patient's place in the pharmacy queues: his Rx number and the window (100, 200 or
// 300) that hands out his medicines.
struct QueueEntry
{
    long long rxSeries = 0;
    std::string rxNoDisplay;
    int rxWindow = 0;
};

// The patient's entry when he already waits unprinted (a second save of the visit only replaces
// his prescription, he keeps his place), otherwise the camp's next Rx number, the windows taking
// them in turn: 1 → 100, 2 → 200, 3 → 300, 4 → 100, ... Numbers run on until the camp's resets
// clear them; a unique index on the number backs them.
QueueEntry queueEntryFor(store::CampStore &store, const store::Json &patient);

// The sachit and vial slots of a new prescription. The cabin fills only its own slot and the camp
// has no setting that supplies these, so they start empty ("" / null / 0) for the pharmacy to read.
store::Json pharmacySlots();

} // namespace curavel::camp
