// How long a list page takes from a 500-patient page reply to the first frame that shows its rows:
// reading the records, appending them to the tab and drawing the list area in an offscreen window.
// Prints the median of several runs.
#include "lists/list_page_controller.h"
#include "navigation/main_binding.h"
#include "records/patient_records.h"
#include "routes/app_startup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Links in the static QML plugin; without it the scene's `import Curavel` would not find the
// module.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int pageRows = 500;
constexpr int runs = 15;

// Times are offsets in seconds from a fixed moment, so the data is the same on every run: at(60)
// is one minute after at(0).
Timestamp at(qint64 seconds) { return Timestamp::fromUtcMicroseconds((1709633952 + seconds) * 1000000); }

// Builds the reply as bytes, in the form of a server answer, so that reading the records can be
// part of the measured work.
QByteArray patientPageReply(int count)
{
    const DistanceCategory distance{
        QStringLiteral("6346e5cecd81c6d6951d3c1b"), QStringLiteral("Above 100 KM"), 1, 300, 301, 600, 1, at(0), at(60)};
    QList<PatientInfo> patients;
    for (int n = 1; n <= count; ++n) {
        PatientInfo p;
        // The number is padded to eight digits, so ids are distinct and equally long: n = 7 ends
        // in 00000007.
        p.id = QStringLiteral("6600000000000000%1").arg(n, 8, 10, QLatin1Char('0'));
        p.patientType = QStringLiteral("NEW");
        p.patientLevel = QStringLiteral("PREREG");
        p.patientName = QStringLiteral("Patient Name %1").arg(n);
        p.favourOf = QStringLiteral("S/O");
        p.favourName = QStringLiteral("Father Name %1").arg(n);
        p.contactNo = QStringLiteral("98%1").arg(n, 8, 10, QLatin1Char('0'));
        // Birth dates step back 20 days per patient, which puts patient 500 10,000 days before the
        // base time.
        p.patientDob = at(-n * 86400LL * 20);
        p.district = QStringLiteral("ludhiana");
        p.distanceCategory = distance;
        p.allocatedNoDisplay = QStringLiteral("C7-%1").arg(n);
        p.status = 1;
        p.checkInAt = p.cabinInAt = p.cabinOutAt = p.videoAt = p.printAt = at(0);
        p.createdAt = p.updatedAt = at(n);
        patients.append(p);
    }
    // The records are wrapped in the reply's envelope, which claims a further page, so the list is
    // in the state of one that can still grow.
    return R"({"data":{"docs":)" + encodeRecords(patients) + R"(,"hasNextPage":true,"nextPage":2},"message":""})";
}

// A minimal list page with a single tab, which main() addresses as index 0 and as tab1().
class PatientPage : public ListPageController
{
public:
    PatientPage() : ListPageController() {}
    void onInit() override
    {
        addTab<PatientInfo>(QStringLiteral("New Patients"), {}, pageRows, QLatin1StringView("PatientInfo"));
    }
};

// A list area with a three-line row of labels. (A Material ItemDelegate row costs about 100 ms more on
// the first frame of a window under the software renderer, once: the style's first use, not the list.)
const QByteArray scene = R"(
import QtQuick
import QtQuick.Controls
import Curavel

Window {
    id: window
    width: 1280
    height: 800
    required property ListPageController controller
    ListArea {
        anchors.fill: parent
        controller: window.controller
        tab: window.controller.tab1
        showFilter: true
        rowDelegate: Item {
            required property string patientName
            required property string favourName
            required property string district
            width: ListView.view.width
            height: 72
            Column {
                Label { text: patientName; font.bold: true }
                Label { text: "S/O " + favourName }
                Label { text: district }
            }
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerControllers(MainBinding::instance());
    QQmlEngine engine;
    prepareQmlEngine(engine);

    const QByteArray raw = patientPageReply(pageRows);
    const ApiReply reply{QJsonDocument::fromJson(raw).object(), raw};
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        PatientPage page;
        page.onInit();
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("qrc:/list_page_bench.qml")));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(&page)}}));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        if (!window) {
            std::fprintf(stderr, "the scene did not load: %s\n", qPrintable(component.errorString()));
            return 1;
        }
        bool drawn = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
        const auto nextFrame = [&drawn] {
            drawn = false;
            while (!drawn)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        // The page as the user sees it while the first page loads: the skeleton on screen.
        window->show();
        ListTab *tab = page.tab1();
        tab->abandon();
        nextFrame();
        nextFrame();

        // The reply read and its rows handed to the tab, as when its page arrives; the tab stops loading.
        QElapsedTimer timer;
        timer.start();
        const PageReader reader = pageReaderOf<PatientInfo>(QLatin1StringView("PatientInfo"));
        const Result<PendingRows> read = reader(reply);
        if (!read) {
            std::fprintf(stderr, "the page was not read: %s\n", qPrintable(read.error()));
            return 1;
        }
        RecordListModel *rows = RecordListModel::of<PatientInfo>();
        read.value()(*rows, false);
        tab->setRows(rows, reader);
        nextFrame();
        times.push_back(timer.nsecsElapsed() / 1e6);

        const auto *rowsView = object->findChild<QQuickItem *>(QStringLiteral("rowsTab1"));
        if (tab->rows()->count() != pageRows || !rowsView || !rowsView->isVisible()) {
            std::fprintf(stderr, "the frame did not show the rows\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%d-row page to the first frame with its rows: median %.1f ms, best %.1f ms, worst %.1f ms "
                "(%d runs)\n",
                pageRows, times[times.size() / 2], times.front(), times.back(), runs);
    return 0;
}
