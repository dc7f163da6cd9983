// The window tests need one QApplication for the whole test program.
#include "app/app_setup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform reports every window feature it lacks; that is no news here.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TARVEL_SCALED_SCREEN
    // A laptop's 1366 x 768 screen at 125 %: the offscreen platform's screen from a
    // configuration file, and Qt's scale.
    const QString config = QDir::temp().filePath(QStringLiteral("tarvel-screen-1366x768-%1.json").arg(getpid()));
    {
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", "1.25");
#else
    // The test list is also asked for at build time, outside the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    if (qEnvironmentVariableIsEmpty("TARVEL_BIN_DIR")) qputenv("TARVEL_BIN_DIR", TARVEL_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("TARVEL_SOURCE_DIR")) qputenv("TARVEL_SOURCE_DIR", TARVEL_SOURCE_DIR);
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    tarvel::setUpApplication(app);
    const int failed = RUN_ALL_TESTS();
#ifdef TARVEL_SCALED_SCREEN
    QFile::remove(config);
#endif
    return failed;
}
