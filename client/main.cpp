/*
 * Starts the client from its command line. Help, version and faulty options are answered before
 * any application object exists; otherwise the application and the QML engine are created, the
 * interface is loaded at the chosen route and the event loop runs. When a screenshot is asked for,
 * a timer saves the window and ends that loop, and the outcome becomes the exit code.
 */
#include "navigation/route_paths.h"
#include "routes/app_startup.h"
#include "theme/project_strings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>
#include <optional>

// Refers to the statically linked QML module's plugin, so the linker keeps it and its types are
// registered.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

struct Options
{
    bool version = false;
    QString screenshot;
    int afterMs = 1000;
    QString route = RoutePath::splash;
    // A default QSize is invalid, which is how main() knows that no size was given.
    QSize size;
};

// Reads the command line without an application object, so `--version` and `--help` work where no
// display is available.
// Nothing, with `exitCode` set, when the program should stop at once (help shown or a bad option).
std::optional<Options> readOptions(const QStringList &arguments, int &exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Curavel staff client for free medical camps."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the window as a PNG image to <file>, then exit."),
                                        QStringLiteral("file"));
    const QCommandLineOption after(QStringLiteral("after"),
                                   QStringLiteral("Take the screenshot <ms> milliseconds after start (default 1000)."),
                                   QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption route(QStringLiteral("route"),
                                   QStringLiteral("Start on <path> instead of /splash, e.g. /walkthrough."),
                                   QStringLiteral("path"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size, e.g. 1280x800."),
                                  QStringLiteral("WxH"));
    parser.addOptions({help, version, screenshot, after, route, size});

    // Preset for bad usage, so the failing returns below need not set it; only help changes it to
    // 0. It stays 2 on success too, where the caller does not read it.
    exitCode = 2;
    // parse() only records errors, whereas process() would need an application object and could
    // exit by itself. Help wins when it is combined with a bad option.
    if (!parser.parse(arguments) || parser.isSet(help)) {
        if (parser.isSet(help))
            exitCode = 0;
        else
            std::fprintf(stderr, "%s\n\n", qPrintable(parser.errorText()));
        std::fputs(qPrintable(parser.helpText()), stderr);
        return std::nullopt;
    }
    Options options;
    // Only noted here, so the remaining options are still checked: `--version --after x` ends with
    // code 2.
    options.version = parser.isSet(version);
    options.screenshot = parser.value(screenshot);
    bool ok = true;
    options.afterMs = parser.value(after).toInt(&ok);
    // Text that is not a whole number clears `ok`. Without the option, the parser supplies its
    // default of 1000.
    if (!ok || options.afterMs < 0) {
        std::fprintf(stderr, "--after needs a number of milliseconds, not \"%s\"\n", qPrintable(parser.value(after)));
        return std::nullopt;
    }
    if (parser.isSet(route))
        options.route = parser.value(route);
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(QLatin1Char('x'));
        const int width = parts.value(0).toInt();
        const int height = parts.value(1).toInt();
        // value() returns an empty string for a missing part, which converts to 0. So "1280" fails
        // on its height, while "1280x800x2" fails on the number of parts.
        if (parts.size() != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "--size needs WIDTHxHEIGHT, e.g. 1280x800, not \"%s\"\n",
                         qPrintable(parser.value(size)));
            return std::nullopt;
        }
        options.size = QSize(width, height);
    }
    return options;
}

// Grabs the window once the time has come and leaves with the result.
void scheduleScreenshot(QQuickWindow *window, const Options &options, const QElapsedTimer &sinceStart)
{
    // Shared by both lambdas, which run after this function has returned; -1 means that no frame
    // has been shown yet.
    auto firstFrameMs = std::make_shared<qint64>(-1);
    // The timer is captured by reference, so it must outlive the event loop; it is a local of
    // main().
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [firstFrameMs, &sinceStart] {
        if (*firstFrameMs < 0)
            *firstFrameMs = sinceStart.elapsed();
    });
    // The window is the context object, so the shot is dropped if the window is destroyed first.
    // The file name is copied into the lambda.
    QTimer::singleShot(options.afterMs, window, [window, firstFrameMs, file = options.screenshot] {
        const bool saved = window->grabWindow().save(file, "PNG");
        if (!saved)
            std::fprintf(stderr, "Could not write the screenshot to %s\n", qPrintable(file));
        else
            std::fprintf(stderr, "Screenshot saved to %s (first frame after %lld ms)\n", qPrintable(file),
                         static_cast<long long>(*firstFrameMs));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Started before anything else, so the reported first-frame time includes option reading and
    // loading.
    QElapsedTimer sinceStart;
    sinceStart.start();

    QStringList arguments;
    // Collected by hand because QCoreApplication::arguments() needs an application object.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int exitCode = 0;
    const std::optional<Options> options = readOptions(arguments, exitCode);
    if (!options)
        return exitCode;
    if (options->version) {
        std::printf("%s\n", CURAVEL_VERSION);
        return 0;
    }

    // A widgets application: the system print dialog is a widget.
    QApplication app(argc, argv);
    // Set before the interface loads, because QSettings and QStandardPaths derive their locations
    // from the application name.
    QGuiApplication::setApplicationName(QStringLiteral("Curavel"));
    QGuiApplication::setApplicationDisplayName(ProjectStrings::appTitle());
    QGuiApplication::setApplicationVersion(QStringLiteral(CURAVEL_VERSION));
    // Without a display there is no GPU context to render with.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Declared after the application object, so it is destroyed before it.
    QQmlApplicationEngine engine;
    if (!startApplication(engine, options->route))
        return 1;
    // Relies on a true result from startApplication() meaning that the first root object is a
    // window.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (options->size.isValid())
        window->resize(options->size);
    if (!options->screenshot.isEmpty())
        scheduleScreenshot(window, *options, sinceStart);
    // Returns the code passed to exit(): 0 or 1 after a screenshot.
    return app.exec();
}
