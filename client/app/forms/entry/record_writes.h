#pragma once

#include <QString>

#include <functional>

// Whether the logged-in member may write records through an entry form ("add_data", "edit_data",
// "delete_data"). The session answers: start-up hands its answer down (answerWith). Until then every
// write is allowed, as for a member whose level names none of them.
namespace RecordWrites {

using Answer = std::function<bool(const QString &activityKey)>;

void answerWith(Answer answer);
bool allowed(const QString &activityKey);

} // namespace RecordWrites
