/*
 * Holds the application's controllers and decides how long they live. Permanent ones join
 * m_permanent at registration and stay; a lazy one is a name with a factory, built at the first
 * find() and shared by all owners that ask for it. Both kinds pass through start(), which runs
 * onInit() at once and onReady() from the event loop. adopt() ties a lazy instance to an owner's
 * lifetime, and release() closes it when its last owner is destroyed, so the next find() builds a
 * fresh one.
 */
#include "dynamicFiles/main_binding.h"

#include "dynamicFiles/app_instance.h"
#include "dynamicFiles/commonArea/common_area_controller.h"
#include "dynamicFiles/global_controller.h"
#include "modules/appUpdate/app_update_controller.h"
#include "modules/dashboard/dashboard_controller.h"
#include "modules/doctor/doctor_controller.h"
#include "modules/login/login_controller.h"
#include "modules/medicineDistance/medicine_distance_controller.h"
#include "modules/preRegister/pre_register_controller.h"
#include "modules/signUpForm/sign_up_form_controller.h"
#include "modules/signUpInit/sign_up_init_controller.h"
#include "modules/splash/splash_controller.h"
#include "modules/walkthrough/walkthrough_controller.h"

#include <QDebug>
#include <QTimer>

#include <utility>

MainBinding::MainBinding(QObject *parent) : QObject(parent) {}

MainBinding &MainBinding::instance() { return appInstance<MainBinding>(); }

MainBinding *MainBinding::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<MainBinding>(); }

// Takes ownership through the QObject parent and lists the controller before start(), so a find()
// made within its onInit() already succeeds.
void MainBinding::put(BaseController *controller)
{
    controller->setParent(this);
    m_permanent.push_back(controller);
    start(controller);
}

// Registering a known name swaps only the factory: the entry keeps its place in the order, its
// running instance and its owners, and the new factory is used when an instance is next built.
void MainBinding::lazyPut(const QString &name, Factory factory)
{
    if (LazyEntry *entry = lazyEntry(name)) {
        entry->factory = std::move(factory);
        return;
    }
    m_lazy.push_back(LazyEntry{name, std::move(factory), nullptr, {}});
}

// Gives null with a warning when the name is unknown or has no factory yet. Permanent controllers
// are matched first, by their Qt class name, and ignore the owner because they are not released.
BaseController *MainBinding::find(const QString &name, QObject *owner)
{
    for (BaseController *controller : m_permanent) {
        if (name == QLatin1String(controller->metaObject()->className()))
            return controller;
    }
    LazyEntry *entry = lazyEntry(name);
    if (!entry) {
        qWarning().noquote() << "MainBinding: no controller is registered as" << name;
        return nullptr;
    }
    if (!entry->factory) {
        qWarning().noquote() << "MainBinding:" << name << "is declared but its screen is not part of this build";
        return nullptr;
    }
    if (!entry->instance) {
        // Stored before start(), so an onInit() that looks up its own name gets this object
        // instead of building a second one.
        entry->instance = entry->factory();
        entry->instance->setParent(this);
        start(entry->instance);
    }
    // Runs for an already running instance too, so a second view asking for the name also keeps it
    // alive. With a null owner the instance stays until some later owner has come and gone.
    adopt(*entry, owner);
    return entry->instance;
}

BaseController *MainBinding::existing(const QString &name) const
{
    for (BaseController *controller : m_permanent) {
        if (name == QLatin1String(controller->metaObject()->className()))
            return controller;
    }
    for (const LazyEntry &entry : m_lazy) {
        if (entry.name == name)
            return entry.instance;
    }
    return nullptr;
}

QStringList MainBinding::permanentNames() const
{
    QStringList names;
    for (const BaseController *controller : m_permanent)
        names << QString::fromLatin1(controller->metaObject()->className());
    return names;
}

QStringList MainBinding::lazyNames() const
{
    QStringList names;
    for (const LazyEntry &entry : m_lazy)
        names << entry.name;
    return names;
}

MainBinding::LazyEntry *MainBinding::lazyEntry(const QString &name)
{
    for (LazyEntry &entry : m_lazy) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// onInit() finishes before put() or find() returns, while onReady() waits for the event loop. The
// controller is the timer's context, so one deleted before then gets no call.
void MainBinding::start(BaseController *controller)
{
    controller->onInit();
    QTimer::singleShot(0, controller, [controller] { controller->onReady(); });
}

void MainBinding::adopt(LazyEntry &entry, QObject *owner)
{
    if (!owner || entry.owners.contains(owner))
        return;
    entry.owners.insert(owner);
    // Captures the name, not the entry, which release() looks up again. The owner is already being
    // destroyed when this fires, so its pointer serves only as a key.
    connect(owner, &QObject::destroyed, this, [this, name = entry.name, owner] { release(name, owner); });
}

void MainBinding::release(const QString &name, QObject *owner)
{
    LazyEntry *entry = lazyEntry(name);
    // Removing the owner is itself one of the tests and must come before the emptiness check. With
    // owners A and B, A's end leaves B in the set and returns; B's end empties it and closes the
    // controller.
    if (!entry || !entry->owners.remove(owner) || !entry->owners.isEmpty() || !entry->instance)
        return;
    // Cleared before onClose(), so from here on find() builds a new instance instead of handing
    // out the closing one.
    BaseController *controller = std::exchange(entry->instance, nullptr);
    controller->onClose();
    // Later, not now: the rest of the closing view may still read it while it is torn down.
    controller->deleteLater();
}

void registerControllers(MainBinding &binding)
{
    if (!binding.lazyNames().isEmpty())
        return; // once per run

    // Permanent controllers, created at start in this order: the session's GlobalController, then
    // DashboardController; each is added here with binding.put(new ...) by the work that builds it.
    binding.put(new GlobalController);
    binding.put(new DashboardController);

    // Lazy controllers in registration order. A screen's work replaces its empty factory with
    // binding.lazyPut<TheController>().
    const QStringList declared{
        QStringLiteral("NotFoundController"),         QStringLiteral("AppUpdateController"),
        QStringLiteral("SplashController"),           QStringLiteral("WalkthroughController"),
        QStringLiteral("LoginController"),            QStringLiteral("SignUpInitController"),
        QStringLiteral("SignUpFormController"),       QStringLiteral("CommonAreaController"),
        QStringLiteral("PrintController"),            QStringLiteral("LoginControlsController"),
        QStringLiteral("HomePageController"),         QStringLiteral("MedicineDistanceController"),
        QStringLiteral("PreRegisterController"),      QStringLiteral("OuterReceptionController"),
        QStringLiteral("CaseAllocationController"),   QStringLiteral("VideographyController"),
        QStringLiteral("CaseAllocatedController"),    QStringLiteral("PatientProfileController"),
        QStringLiteral("PrescriberController"),       QStringLiteral("DoctorController"),
        QStringLiteral("FollowUpController"),         QStringLiteral("SearchOldTokenController"),
        QStringLiteral("FolderCasesController"),      QStringLiteral("OldTokenedController"),
        QStringLiteral("AdminNotesController"),       QStringLiteral("FeedbacksController"),
        QStringLiteral("LiveWaitingController"),      QStringLiteral("ResetNewController"),
        QStringLiteral("ResetOldController"),         QStringLiteral("TimelineController"),
        QStringLiteral("MemberMedicalInfoController"), QStringLiteral("PharmacyWindow1Controller"),
        QStringLiteral("PharmacyWindow2Controller"),  QStringLiteral("PharmacyWindow3Controller"),
        QStringLiteral("RepeatMedicineController"),   QStringLiteral("DirectPrescriptionController"),
        QStringLiteral("AllPrescribedController"),    QStringLiteral("SearchAllController"),
    };
    // The empty factories fix the order of lazyNames() and let find() tell a declared screen from
    // an unknown name. The registrations below fill their entries without moving them.
    for (const QString &name : declared)
        binding.lazyPut(name, {});

    binding.lazyPut<SplashController>();
    binding.lazyPut<WalkthroughController>();
    binding.lazyPut<AppUpdateController>();
    binding.lazyPut<LoginController>();
    binding.lazyPut<SignUpInitController>();
    binding.lazyPut<SignUpFormController>();
    binding.lazyPut<CommonAreaController>();
    binding.lazyPut<DoctorController>();
    binding.lazyPut<PreRegisterController>();
    binding.lazyPut<MedicineDistanceController>();
}
