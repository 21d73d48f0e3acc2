// What a list screen costs while nothing moves: the frames an offscreen window draws per minute for a
// list screen with rows at rest, beside the same screen showing its empty page, whose animation runs (the
// reference, measured in the same run). Usage: client_idle_frames_bench [seconds per window, default 5]
#include "lists/list_page_controller.h"
#include "navigation/main_binding.h"
#include "records/patient_records.h"
#include "routes/app_startup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

class PatientPage : public ListPageController
{
public:
    void onInit() override
    {
        addTab<PatientInfo>(QStringLiteral("New Patients"), {}, 0, QLatin1StringView("PatientInfo"));
    }
};

// A whole list screen: tab bar, search row and rows, as a desk shows it.
const QByteArray scene = R"(
import QtQuick
import QtQuick.Controls
import Curavel

Window {
    id: window
    required property ListPageController controller
    width: 1280
    height: 800
    ListScreen {
        anchors.fill: parent
        controller: window.controller
        showAddNew: false
        rowDelegate: Label {
            required property string patientName
            width: ListView.view.width
            height: 48
            text: patientName
        }
    }
}
)";

// Frames drawn per minute by the list screen over `seconds`, after a second to settle.
double framesPerMinute(QQmlEngine &engine, int rowCount, int seconds)
{
    PatientPage page;
    page.onInit();
    QList<PatientInfo> patients(rowCount);
    for (int n = 0; n < rowCount; ++n)
        patients[n].patientName = QStringLiteral("Patient %1").arg(n + 1);
    page.tab1()->rows()->appendRecords(patients);
    QQmlComponent component(&engine);
    component.setData(scene, QUrl(QStringLiteral("qrc:/idle_frames_bench.qml")));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{"controller", QVariant::fromValue(&page)}}));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window) {
        std::fprintf(stderr, "the scene did not load: %s\n", qPrintable(component.errorString()));
        return -1;
    }
    window->show();
    const auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(1000);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    wait(seconds * 1000);
    return frames * 60000.0 / double(timer.elapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    registerControllers(MainBinding::instance());
    QQmlEngine engine;
    prepareQmlEngine(engine);

    const double animating = framesPerMinute(engine, 0, seconds);
    const double atRest = framesPerMinute(engine, 200, seconds);
    if (animating < 0 || atRest < 0)
        return 1;
    std::printf("frames per minute, %d s each: list at rest %.0f, empty page animating %.0f (reference), ratio %.4f\n",
                seconds, atRest, animating, animating > 0 ? atRest / animating : 0.0);
    return 0;
}
