#pragma once

namespace curavel::store {

class Connection;

// Layout step 3: the name keys of user names and access level names, which their unique indexes
// hold. Where a camp already holds one name twice among its active records, the record made first
// keeps the key and the later ones get none, so that the camp still opens: such an account cannot
// sign in until it is given a name of its own (as if the rule had refused it when it was added), and
// such a level keeps working until it is renamed.
void fillNameKeys(Connection &connection);

} // namespace curavel::store
