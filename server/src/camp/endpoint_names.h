#pragma once

#include <string_view>

// The endpoint names (as appended to /curavel/_api/) of what the access table rules by name: the
// camp operations, the picture uploads and logging out. Routing, the access table and the audit
// trail all take them from here.
namespace curavel::camp::endpoint {

inline constexpr std::string_view releaseNote = "custom/releaseNote";
inline constexpr std::string_view assignTokenNewPatient = "custom/assignTokenNewPatient";
inline constexpr std::string_view assignTokenOldPatient = "custom/assignTokenOldPatient";
inline constexpr std::string_view getHallWaiting = "custom/getHallWaiting";
inline constexpr std::string_view resetData = "custom/resetData";
inline constexpr std::string_view assignAllocatedNo = "custom/assignAllocatedNo";
inline constexpr std::string_view cabinEntered = "custom/cabinEntered";
inline constexpr std::string_view savePatientPrescription = "custom/savePatientPrescription";
inline constexpr std::string_view saveDirectPrescription = "custom/saveDirectPrescription";
inline constexpr std::string_view assignedVideographyTokenNo = "custom/assignedVideographyTokenNo";
inline constexpr std::string_view getWindowsData = "custom/getWindowsData";
inline constexpr std::string_view createPrintBatch = "custom/createPrintBatch";
inline constexpr std::string_view getPdf = "share/getPdf";
inline constexpr std::string_view getAuditTrail = "custom/getAuditTrail";
inline constexpr std::string_view findDuplicatePatients = "custom/findDuplicatePatients";
inline constexpr std::string_view profilePictureUpload = "common/media/profilePicture";
inline constexpr std::string_view documentUpload = "common/media/documents";
inline constexpr std::string_view logOut = "entry/logOut";

} // namespace curavel::camp::endpoint
