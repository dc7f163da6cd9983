// The command link through the real port layer and tarvel-reader-sim on a
// pseudo-terminal, checked on the simulator's byte log.
#include "common/program_end.h"
#include "common/text1254.h"
#include "link/serial/qt_serial_port.h"
#include "link/serial/serial_link.h"
#include "support/scripted_operator.h"
#include "support/serial_sim_harness.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Waits until the simulator has logged at least what we expect (it logs as it reads).
std::string logOnce(const test::ReaderSimProcess& sim, size_t size)
{
    // Polls the log up to 200 times, 10 ms apart, so about two seconds at most. A log still
    // shorter than size is returned as it is, and the caller's comparison then shows what is
    // missing.
    std::string log;
    for (int i = 0; i < 200; ++i) {
        log = sim.log();
        if (log.size() >= size) break;
        std::this_thread::sleep_for(10ms);
    }
    return log;
}

// Each test gets its own temporary folder, where QtSerialPort looks for COM entries and the
// simulator places its link, and a scripted operator that records every box. filesClosed counts
// calls of the callback handed to the link.
struct SerialE2E : ::testing::Test {
    test::TempFolder folder;
    ScriptedOperator op;
    Settings settings;
    int filesClosed = 0;

    SerialE2E()
    {
        test::ensureQtApp();
        // This value shows up at the end of the reset's last set-up command, as M105 in the
        // expected logs.
        settings.BeklemeSuresi = "05";
    }
};

TEST_F(SerialE2E, ResetSequences)
{
    const std::string reset = "<CAN><CR>\n";
    const std::string barcode = "<DC3>BA01<CR>\n<DC3>BA10999000<CR>\n";
    const std::string front = "<DLE>S<CR>\n<STX>/<CR>\n*<CR>\n<DLE>Q<CR>\n<DC3>M105<CR>\n";
    const std::string back = "/<DLE>S<CR>\n<STX>/<CR>\n*<CR>\n/<DLE>Q<CR>\n";
    struct Case {
        bool ciftYuzlu;
        int barkod;
        std::string log;
    } cases[] = {
        {false, 0, reset + front},
        {true, 0, reset + front + back},
        {false, 1, reset + barcode + front},
        {true, 1, reset + barcode + front + back},
    };
    // A fresh simulator and port for each case keep that case's log to its own bytes: the reset,
    // the barcode pair when Barkod is 1, the front set-up, then the back set-up when CiftYuzlu is
    // set.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ciftYuzlu) + " " + std::to_string(c.barkod));
        test::ReaderSimProcess sim(folder.path(), "sheet\n");
        settings.CiftYuzlu = c.ciftYuzlu;
        settings.Barkod = c.barkod;
        QtSerialPort port(folder.path());
        SerialLink link(port, op, settings, {});
        link.prepareRead();
        ASSERT_TRUE(port.isOpen());
        EXPECT_TRUE(link.Port_Kontrol());
        EXPECT_EQ(logOnce(sim, c.log.size()), c.log);
        EXPECT_TRUE(op.events.empty());
        port.close();
        EXPECT_EQ(sim.stop(), 0);
        // exists follows the link, so is_symlink is checked as well to catch a link left dangling
        // once the simulator stops.
        EXPECT_FALSE(std::filesystem::exists(sim.link()) || std::filesystem::is_symlink(sim.link()));
    }
}

TEST_F(SerialE2E, WindowsOfFrontBackAndBoxFields)
{
    test::ReaderSimProcess sim(folder.path(), "sheet\n");
    QtSerialPort port(folder.path());
    SerialLink link(port, op, settings, {});
    link.prepareRead();
    // The leading slash of the second window is sent before DLE, and the tip letter becomes the
    // last three digits: T and H give 112, K gives 122.
    link.Window("051001030401", "T");
    link.Window("/051002030401", "H");
    link.Window("010101010501", "K");
    const std::string want =
        "<DLE>W<CR>\n<STX>051001030401112<CR>\n"
        "/<DLE>W<CR>\n<STX>051002030401112<CR>\n"
        "<DLE>W<CR>\n<STX>010101010501122<CR>\n";
    EXPECT_EQ(logOnce(sim, want.size()), want);
}

TEST_F(SerialE2E, UsbSevenThirtyOneOpensPortFive)
{
    settings.Baglanti = 3;
    test::ReaderSimProcess sim(folder.path(), "sheet\n", {}, 5);
    QtSerialPort port(folder.path());
    SerialLink link(port, op, settings, {});
    link.prepareRead();
    // With Baglanti 3 the Read command opens nothing. startRun opens port 5 and resets, so the log
    // begins with the ten characters of the reset.
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(link.startRun());
    EXPECT_EQ(port.portNumber(), 5);
    EXPECT_EQ(logOnce(sim, 10).substr(0, 10), "<CAN><CR>\n");
}

TEST_F(SerialE2E, ReaderWithoutAckEndsTheProgram)
{
    test::ReaderSimProcess sim(folder.path(), "sheet\n", {"--no-ack"});
    QtSerialPort port(folder.path());
    SerialLink link(port, op, settings, [this] { ++filesClosed; });
    // Reset otherwise waits ten seconds for an answer; 300 ms keeps this test short.
    link.resetAnswerLimit = 300ms;
    link.prepareRead();
    EXPECT_THROW(link.Port_Kontrol(), ProgramEnd);
    ASSERT_EQ(op.messages().size(), 1u);
    // The port tried is named, with the device it stands for here.
    EXPECT_EQ(op.messages()[0], utf8ToCp1254("Seri bağlantı noktası " + port.deviceName() +
                                             " üzerindeki okuyucu cevap vermedi.\r"
                                             "Bağlantı noktasını kontrol edin"));
    // The device name holds the COM name with the device it maps to in parentheses.
    EXPECT_NE(port.deviceName().find("COM1 ("), std::string::npos) << port.deviceName();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(filesClosed, 1);
}

TEST_F(SerialE2E, NoReaderAtAllEndsTheProgram)
{
    // No COM1 entry and no such system port: the open fails, the reset cannot run.
    QtSerialPort port(folder.path());
    // COM99 has no entry in the folder, so it maps to the system port one number lower,
    // /dev/ttyS98.
    port.setPortNumber(99);
    for (int lisan : {0, 1}) {
        SCOPED_TRACE(lisan);
        // The operator is replaced each round so that the one expected message is counted afresh;
        // the same port serves both languages.
        op = ScriptedOperator{};
        settings.Lisan = lisan;
        SerialLink link(port, op, settings, {});
        EXPECT_THROW(link.Port_Kontrol(), ProgramEnd);
        ASSERT_EQ(op.messages().size(), 1u);
        // The port is named in the operator's language; the words after it are Turkish
        // in both, as the serial messages always are.
        EXPECT_EQ(op.messages()[0], (lisan ? "The serial port COM99 (/dev/ttyS98) could not be opened.\r"s
                                           : utf8ToCp1254("Seri bağlantı noktası COM99 (/dev/ttyS98) açılamadı.\r")) +
                                        utf8ToCp1254("Bağlantı noktasını kontrol edin"));
    }
}

TEST_F(SerialE2E, DanglingComEntryDoesNotFallBackToTheSystemPort)
{
    const auto entry = folder.path() / "COM3";
    std::filesystem::create_symlink(folder.path() / "gone", entry);
    QtSerialPort port(folder.path());
    // deviceFor still returns the entry though its target is gone; open then fails instead of
    // trying /dev/ttyS2.
    EXPECT_EQ(port.deviceFor(3), entry);
    port.setPortNumber(3);
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SerialE2E, PortReadsAndWaits)
{
    test::ReaderSimProcess sim(folder.path(), "sheet\nlines 42\nfront\n1\n");
    QtSerialPort port(folder.path());
    // COM1 is the simulator's entry, resolved to its pseudo-terminal; COM2 has no entry and falls
    // back to /dev/ttyS1.
    EXPECT_EQ(port.deviceFor(1), std::filesystem::canonical(sim.link()));
    EXPECT_EQ(port.deviceFor(2), std::filesystem::path("/dev/ttyS1"));
    ASSERT_TRUE(port.open());
    EXPECT_TRUE(port.dsr());
    EXPECT_TRUE(port.cts());
    EXPECT_FALSE(port.waitForBytes(20));
    ASSERT_TRUE(port.write("?\r\x05T\r"));
    // Waits up to 100 times 50 ms for the four bytes answering both commands; read then takes them
    // in arrival order, one and then three.
    for (int i = 0; i < 100 && port.inBufferCount() < 4; ++i) port.waitForBytes(50);
    EXPECT_EQ(port.read(1), "0");
    EXPECT_EQ(port.read(3), "042");
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_FALSE(port.failed());
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("?\r"));
}

TEST_F(SerialE2E, AReaderThatHangsUpLeavesThePortFailed)
{
    test::ReaderSimProcess sim(folder.path(), "sheet\nfront\n1\n", {"--close", "1:2"});
    QtSerialPort port(folder.path());
    ASSERT_TRUE(port.open());
    EXPECT_EQ(port.baudRate(), 38400);
    ASSERT_TRUE(
        port.write("\x10W\r\x02"
                   "010101010101112\r?\r\x10R*\r"));
    // Keeps waiting while the simulator runs with its --close option, until failed turns true.
    for (int i = 0; i < 100 && !port.failed(); ++i) port.waitForBytes(20);
    EXPECT_TRUE(port.failed());
    EXPECT_TRUE(port.failed()); // it stays so until the port is opened again
}

} // namespace
} // namespace tarvel
