#include "http/generic_endpoints.h"

#include "auth/write_permissions.h"
#include "http/body_fields.h"

namespace curavel::http {

namespace {

// The label the client puts in front of write messages ("Patient Info" → "Patient Info Added
// Successfully").
std::string label(const Json &body)
{
    const std::string useMessage = optionalText(body, "useMessage", 100);
    return useMessage.empty() ? "Record" : useMessage;
}

Reply insertOne(ApiCall &call)
{
    const std::string model = requiredText(call.body, "useModel", 40);
    const Json useData = call.body.value("useData", Json());
    if (!useData.is_object())
        throw store::Refusal(406, "NotAcceptableError: useData Must Be An Object");
    auth::checkGenericWrite(call.who(), model, useData, "", false);
    call.who().store->insertOne(model, useData);
    return {nullptr, label(call.body) + " Added Successfully"};
}

// Only useModel, useUpdateWhere and useData select and change the record: the list's useWhere that
// comes along names what the list showed, not what to change.
Reply updateOne(ApiCall &call)
{
    const std::string model = requiredText(call.body, "useModel", 40);
    const std::string id = requiredText(call.body, "useUpdateWhere", 64);
    const Json useData = call.body.value("useData", Json());
    if (!useData.is_object())
        throw store::Refusal(406, "NotAcceptableError: useData Must Be An Object");
    const Json isDeleteFlag = call.body.value("isDelete", Json(false));
    if (!isDeleteFlag.is_boolean())
        throw store::Refusal(406, "NotAcceptableError: isDelete Must Be true Or false");
    const bool isDelete = isDeleteFlag;
    const auth::Caller &caller = call.who();
    auth::checkGenericWrite(caller, model, useData, id, isDelete);
    caller.store->updateOne(model, id, useData, isDelete);
    if (model == "AdminStaff") {
        // A deleted account or a new password ends the account's other logins at once; the member
        // changing their own password stays logged in here.
        const bool newPassword = useData.contains("staffPassword") && useData["staffPassword"].is_string() &&
                                 !useData["staffPassword"].get<std::string>().empty();
        if (isDelete || newPassword)
            auth::Sessions::endSessions(*caller.store, id, id == caller.staffId() ? caller.sessionId : "");
    }
    return {nullptr, label(call.body) + (isDelete ? " Deleted Successfully" : " Updated Successfully")};
}

} // namespace

void addGenericEndpoints(EndpointTable &table)
{
    table["common/getAll"] = postJson(Access::LoggedIn, [](ApiCall &call) {
        return Reply{call.who().store->getAll(call.body), label(call.body)};
    });
    table["common/getOne"] = postJson(Access::LoggedIn, [](ApiCall &call) {
        return Reply{call.who().store->getOne(call.body), label(call.body)};
    });
    table["common/getMultipleAll"] = postJson(Access::LoggedIn, [](ApiCall &call) {
        const Json subQueries = call.body.value("useData", Json());
        if (!subQueries.is_array())
            throw store::Refusal(406, "NotAcceptableError: useData Must Be A List Of Queries");
        return Reply{call.who().store->getMultipleAll(subQueries), "Data"};
    });
    table["common/typeData"] = postJson(Access::LoggedIn, [](ApiCall &call) {
        return Reply{call.who().store->typeData(call.body), label(call.body)};
    });
    table["common/insertOne"] = postJson(Access::LoggedIn, insertOne);
    table["common/updateOne"] = {"PUT", Access::LoggedIn, Body::JsonObject, updateOne};
}

} // namespace curavel::http
