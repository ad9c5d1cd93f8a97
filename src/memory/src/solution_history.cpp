// The per-solution record a memory keeps.
#include "history.h"

#include <cstdio>
#include <cstring>

namespace {

// Appends the agent's id and a blank to text while the whole entry fits.
void note_agent(char (&text)[History::TEXT_ROOM], int agent) {
    char entry[16];
    // snprintf gives the entry's length without its terminator, the blank included.
    int length = std::snprintf(entry, sizeof entry, "%d ", agent);
    size_t used = std::strlen(text);
    // Entry and terminator must both fit or nothing is added, so the text never ends in a cut id:
    // with room 8 and "12 34 " used, "5 " (6+2) is dropped.
    if (used + length < sizeof text) std::memcpy(text + used, entry, length + 1);
}

}  // namespace

// Both agent texts start as empty strings, which the strlen in note_agent needs.
History::History()
    : created_by_agent(0), deleted_by_agent(0), creation_time(0), deletion_time(0),
      last_selected_time(0), selected_by_agents(nullptr), number_times_selected(0),
      number_times_worked_on(0), number_times_searched(0), modifyers(), evaluators() {}

void History::SetCreation(int agent) { created_by_agent = agent; }

void History::SetDeletion(int agent) { deleted_by_agent = agent; }

void History::SetSearched(int) { ++number_times_searched; }

void History::BeenSelected(int) { ++number_times_selected; }

// Overwrites the count that WorkedOn increments.
void History::SetWorkedOn(int times) { number_times_worked_on = times; }

void History::WorkedOn(int agent) {
    ++number_times_worked_on;
    note_agent(modifyers, agent);
}

void History::Evaluated(int agent) { note_agent(evaluators, agent); }
