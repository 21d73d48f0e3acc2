/*
 * Keeps one process-wide answer to whether a write is allowed; installing an empty function allows
 * every write again.
 */
#include "forms/entry/record_writes.h"

#include <utility>

namespace RecordWrites {
namespace {

Answer &current()
{
    static Answer answer;
    return answer;
}

} // namespace

void answerWith(Answer answer) { current() = std::move(answer); }

bool allowed(const QString &activityKey) { return !current() || current()(activityKey); }

} // namespace RecordWrites
