/*
 * Gives the route paths as compile-time constants that serve as keys into the screen table.
 * AppPages::byPath compares whole strings, case included, so a screen's table entry and the code
 * that navigates to it should both use the constant. A constant alone opens nothing: its screen
 * must also be in the table with a view, or the splash screen is shown in its place.
 */
#pragma once

#include <QLatin1String>

// Every route path of the application, one constant each, so that a misspelt path fails to compile
// instead of falling back to the splash screen at run time.
namespace RoutePath {

// Being inline, each constant is one object for the whole program, however many sources include
// the header. It only points at its literal; a QString is made where a function takes one.
inline constexpr QLatin1String appUpdate{"/app-update"};
// Also the fallback: AppPages::screenPathFor answers this path for an unknown route or a screen
// without a view. The splash screen therefore needs a table entry with a view of its own, or
// viewFor gives an empty URL.
inline constexpr QLatin1String splash{"/splash"};
inline constexpr QLatin1String walkthrough{"/walkthrough"};
inline constexpr QLatin1String login{"/login"};
inline constexpr QLatin1String signUpInit{"/sign-up-init"};
inline constexpr QLatin1String signUpForm{"/sign-up-form"};
inline constexpr QLatin1String commonArea{"/common-area"};
inline constexpr QLatin1String print{"/print"};
inline constexpr QLatin1String loginControls{"/login-controls"};
inline constexpr QLatin1String homePage{"/home-page"};
inline constexpr QLatin1String medicineDistance{"/medicine-distance"};
inline constexpr QLatin1String preRegister{"/pre-register"};
inline constexpr QLatin1String outerReception{"/outer-reception"};
inline constexpr QLatin1String caseAllocation{"/case-allocation"};
inline constexpr QLatin1String videography{"/videography"};
inline constexpr QLatin1String caseAllocated{"/case-allocated"};
inline constexpr QLatin1String patientProfile{"/patient-profile"};
inline constexpr QLatin1String prescriber{"/prescriber"};
inline constexpr QLatin1String doctor{"/doctor"};
inline constexpr QLatin1String followUp{"/follow-up"};
inline constexpr QLatin1String searchOldToken{"/search-old-token"};
inline constexpr QLatin1String folderCases{"/folder-cases"};
inline constexpr QLatin1String oldTokened{"/old-tokened"};
inline constexpr QLatin1String adminNotes{"/admin-notes"};
inline constexpr QLatin1String feedbacks{"/feedbacks"};
inline constexpr QLatin1String liveWaiting{"/live-waiting"};
inline constexpr QLatin1String resetNew{"/reset-new"};
inline constexpr QLatin1String resetOld{"/reset-old"};
inline constexpr QLatin1String timeline{"/timeline"};
inline constexpr QLatin1String memberMedicalInfo{"/member-medical-info"};
inline constexpr QLatin1String pharmacyWindow1{"/pharmacy-window1"};
inline constexpr QLatin1String pharmacyWindow2{"/pharmacy-window2"};
inline constexpr QLatin1String pharmacyWindow3{"/pharmacy-window3"};
inline constexpr QLatin1String repeatMedicine{"/repeat-medicine"};
inline constexpr QLatin1String directPrescription{"/direct-prescription"};
inline constexpr QLatin1String allPrescribed{"/all-prescribed"};
inline constexpr QLatin1String searchAll{"/search-all"};
inline constexpr QLatin1String dashboard{"/dashboard"};

} // namespace RoutePath
