#include "store/database.h"

#include "sql/fragment.h"

namespace curavel::store {

Statement Connection::prepare(const sql::Fragment &built)
{
    Statement statement = prepare(built.sql);
    for (std::size_t i = 0; i < built.params.size(); ++i)
        statement.bind(static_cast<int>(i) + 1, built.params[i]);
    return statement;
}

} // namespace curavel::store
