// The window tests need one QApplication for the whole test program.
#include "app/app_setup.h"

#include <QApplication>
#include <gtest/gtest.h>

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
    // The test list is also asked for at build time, outside the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVEL_BIN_DIR")) qputenv("TARVEL_BIN_DIR", TARVEL_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("TARVEL_SOURCE_DIR")) qputenv("TARVEL_SOURCE_DIR", TARVEL_SOURCE_DIR);
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    tarvel::setUpApplication(app);
    return RUN_ALL_TESTS();
}
