// Tarvel495D and Tarvel483D (the older edition): the window program.
//   Tarvel495D [--folder DIR] [--replay FILE] [--no-capture] [--screenshot FILE]
//              [--screenshot-settings FILE]
// --folder: the program folder (sekonic.ini, layouts, COMn entries); default the
// executable's folder, or the user's own folder for an installed program. --replay:
// Read takes its sheets from that capture instead of the reader; --no-capture: runs
// keep no capture beside their data files. The screenshot options save pictures of
// the window (and of the
// window with the settings panel open) and leave without saving the settings.
#include "app/app_setup.h"
#include "app/main_window.h"
#include "app/settings_panel.h"
#include "platform/program_folder.h"
#include "window/standard_link_factory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tarvel::setUpApplication(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvel optical mark reader program"));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("The program folder."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window and leave."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption panelShotOption(
        QStringLiteral("screenshot-settings"),
        QStringLiteral("Save a picture of the window with the settings panel open."), QStringLiteral("FILE"));
    const QCommandLineOption replayOption(QStringLiteral("replay"),
                                          QStringLiteral("Read the sheets of a capture instead of the reader's."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption noCaptureOption(QStringLiteral("no-capture"),
                                             QStringLiteral("Keep no capture of what the reader delivered."));
    parser.addOption(folderOption);
    parser.addOption(replayOption);
    parser.addOption(noCaptureOption);
    parser.addOption(shotOption);
    parser.addOption(panelShotOption);
    parser.process(app);

    const QString folder = parser.isSet(folderOption)
                               ? parser.value(folderOption)
                               : QString::fromStdU16String(
                                     tarvel::defaultProgramFolder(
                                         std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()))
                                         .u16string());
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "%s: no such folder: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                     folder.toLocal8Bit().constData());
        return 2;
    }
    const std::filesystem::path programFolder = QDir(folder).absolutePath().toStdString();

    // The capture is named relative to the folder the program was started in; the
    // window makes the program folder current.
    const QString replay =
        parser.isSet(replayOption) ? QDir::current().absoluteFilePath(parser.value(replayOption)) : QString();
    tarvel::MainWindow window(programFolder, tarvel::standardReaderLinkFactory(!parser.isSet(noCaptureOption)));
    if (!replay.isEmpty()) window.setReplay(replay.toStdString());
    window.show();

    if (parser.isSet(shotOption) || parser.isSet(panelShotOption)) {
        // Let the window be shown and activated before taking the pictures.
        QTimer::singleShot(500, &window, [&] {
            bool ok = true;
            if (parser.isSet(shotOption)) ok = window.grab().save(parser.value(shotOption)) && ok;
            if (parser.isSet(panelShotOption)) {
                window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
                QCoreApplication::processEvents();
                ok = window.grab().save(parser.value(panelShotOption)) && ok;
            }
            QCoreApplication::exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    return app.exec();
}
