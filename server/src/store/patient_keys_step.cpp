/*
 * Gives the patients already stored the match keys of three of their columns. The key columns are
 * added first, then the keys are computed into memory, and one UPDATE per patient writes them
 * back. Both the SELECT and the UPDATE are generated from keyedFields, whose order ties each
 * source column to its key.
 */
#include "store/patient_keys_step.h"

#include "schema/name_key.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/database.h"
#include "store/layout_columns.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace curavel::store {

namespace {

struct KeyedField
{
    std::string_view source;
    std::string_view key;
};

// As the patients were when the step was written: a later layout adds its own step.
constexpr std::array<KeyedField, 3> keyedFields{
    {{"patientName", "patientNameKey"}, {"favourName", "favourNameKey"}, {"contactNo", "contactNoKey"}}};

} // namespace

void fillPatientKeys(Connection &connection)
{
    const std::string table = sql::quotedName("Patient");
    const auto columns = connection.columnsOf("Patient");
    const auto has = [&](std::string_view column) {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    };
    for (const KeyedField &field : keyedFields)
        addColumnIfMissing(connection, columns, "Patient", field.key, schema::Kind::Text);
    // A table that has never held a record may not have its columns yet.
    if (!std::all_of(keyedFields.begin(), keyedFields.end(),
                     [&](const KeyedField &field) { return has(field.source); }))
        return;

    // The keys stand in the order of keyedFields; an empty string means that the patient has no
    // such key.
    struct Keys
    {
        std::int64_t seq;
        std::array<std::string, keyedFields.size()> keys;
    };
    // Held in memory so that the SELECT has ended before the first UPDATE touches the table.
    std::vector<Keys> patients;
    {
        std::string select = "SELECT seq";
        for (const KeyedField &field : keyedFields)
            select += ", " + sql::quotedName(field.source);
        auto rows = connection.prepare(select + " FROM " + table);
        while (rows.step()) {
            // Column 0 is seq, so source i is read from column i + 1; a NULL source leaves its key
            // empty.
            Keys &patient = patients.emplace_back(Keys{rows.integer(0), {}});
            for (std::size_t i = 0; i < keyedFields.size(); ++i)
                if (!rows.isNull(static_cast<int>(i + 1)))
                    patient.keys[i] = schema::matchKey(rows.textView(static_cast<int>(i + 1)));
        }
    }
    const auto &dialect = connection.dialect();
    std::string update = "UPDATE " + table + " SET ";
    // Parameters 1 to 3 are the keys and 4 is seq, the order the bindings below follow.
    for (std::size_t i = 0; i < keyedFields.size(); ++i)
        update += (i ? ", " : "") + sql::quotedName(keyedFields[i].key) + " = " + dialect.placeholder(i + 1);
    update += " WHERE seq = " + dialect.placeholder(keyedFields.size() + 1);
    for (const Keys &patient : patients) {
        auto statement = connection.prepare(update);
        // An empty key is written as NULL, not as empty text.
        for (std::size_t i = 0; i < keyedFields.size(); ++i)
            statement.bind(static_cast<int>(i + 1),
                           patient.keys[i].empty() ? sql::Value() : sql::Value(patient.keys[i]));
        statement.bind(static_cast<int>(keyedFields.size() + 1), patient.seq);
        statement.run();
    }
}

} // namespace curavel::store
