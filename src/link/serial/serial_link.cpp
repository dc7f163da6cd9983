/*
 * Drives a serial optical reader one command at a time over a SerialPort, and asks the Operator
 * what to do when something fails. prepareRead picks the port number and opens the port. startRun
 * then calls Port_Kontrol, which runs Reset: it checks the modem lines, sends the reset, waits for
 * ACK and sends the set-up commands. Port_Yaz adds CR to each command. Where the link gives up,
 * endProgram closes the port and the files and throws ProgramEnd.
 */
#include "link/serial/serial_link.h"

#include "common/cp1254.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "common/textutil.h"

#include <thread>

namespace tarvel {

namespace {

constexpr const char* kKomutAlmiyor = "Optik Okuyucu Komut Almıyor. Devam Edilecek mi?"_cp;
constexpr const char* kNoktaHatasi = "Bağlantı Noktası Hatası"_cp;
constexpr const char* kNoktayiKontrol = "Bağlantı noktasını kontrol edin"_cp;

} // namespace

int serialPortNumber(const Settings& settings)
{
    switch (settings.Baglanti) {
    case 0:
    // Examples: Baglanti 1 with PortNo 1 gives port 2, and Baglanti 0 with PortNo 4 gives port 4.
    // Baglanti values other than 0, 1 and 3 give 0.
    case 1: return settings.PortNo != 1 ? settings.PortNo : settings.Baglanti + 1;
    case 3: return 5;
    default: return 0;
    }
}

SerialLink::SerialLink(SerialPort& port, Operator& op, const Settings& settings, CloseFiles closeFiles)
    : m_port(port), m_op(op), m_settings(settings), m_closeFiles(std::move(closeFiles))
{
}

void SerialLink::closeFiles()
{
    if (m_closeFiles) m_closeFiles();
}

void SerialLink::endProgram(const std::string& reason)
{
    m_port.close();
    closeFiles();
    throw ProgramEnd{reason};
}

bool SerialLink::Port_Yaz(const std::string& gonder)
{
    if (m_port.write(gonder + ctl::CR)) return true;
    // On Yes the port is reopened and the reader prepared again, but this command is not resent,
    // so the caller sees false.
    if (m_op.question(kKomutAlmiyor, Buttons::YesNo) == Answer::No) endProgram("the reader takes no command");
    m_port.close();
    m_port.open();
    Port_Kontrol();
    return false;
}

std::string SerialLink::Okut(const std::string&)
{
    // The argument is ignored. Pieces are read until nothing waits, and each piece is trimmed on
    // its own, so spaces where two pieces meet are dropped too.
    std::string text = trim(m_port.readAll());
    while (m_port.inBufferCount() > 0) text += trim(m_port.readAll());
    return text;
}

bool SerialLink::Reset()
{
    m_port.setRtsHandshaking(true);
    m_port.setRts(true);
    m_port.clearBuffers();
    // A modem line that is down closes the port without a message; Port_Kontrol then reports the
    // port as unanswering.
    if (!m_port.dsr() || !m_port.cts()) {
        m_port.close();
        return false;
    }
    // The result of this write is not checked: a write that fails shows up as no answer once the
    // deadline passes.
    m_port.write(std::string(serial_command::kReset) + ctl::CR);

    // The reader answers one byte. One that stays silent past the limit counts as a
    // reader that does not answer.
    const auto deadline = now() + resetAnswerLimit;
    while (m_port.inBufferCount() < 1) {
        if (now() >= deadline) {
            m_port.close();
            return false;
        }
        // Events are served between 50 ms waits, so the window stays responsive during a wait of
        // up to ten seconds.
        m_op.pumpEvents();
        m_port.waitForBytes(kWaitSliceMs);
    }
    // The first byte decides; anything that came with it is taken too, so that it
    // cannot be mistaken for the answer to a later command.
    const std::string answer = m_port.readAll();
    if (answer.empty() || answer[0] != ctl::ACK) {
        m_op.message(kNoktaHatasi);
        m_port.close();
        return false;
    }

    namespace cmd = serial_command;
    // The barcode commands' results are ignored, while any other failed set-up command ends Reset
    // with false.
    if (m_settings.Barkod == 1) {
        Port_Yaz(std::string(cmd::kBarcodeOn));
        Port_Yaz(std::string(cmd::kBarcodeArea));
    }
    if (!Port_Yaz(std::string(cmd::kFrontStart))) return false;
    if (!Port_Yaz(std::string(cmd::kEveryWindow))) return false;
    if (!Port_Yaz(std::string(cmd::kFrontEnd))) return false;
    if (!Port_Yaz(std::string(cmd::kWaitTime) + m_settings.BeklemeSuresi)) return false;
    if (!m_settings.CiftYuzlu) return true;
    if (!Port_Yaz(std::string(cmd::kBackStart))) return false;
    if (!Port_Yaz(std::string(cmd::kEveryWindow))) return false;
    return Port_Yaz(std::string(cmd::kBackEnd));
}

bool SerialLink::Port_Kontrol()
{
    if (!m_port.isOpen()) m_port.open();
    // Read before Reset, because Reset closes the port when it fails; the message then tells a
    // port that could not be opened from a reader that stayed silent.
    const bool opened = m_port.isOpen();
    if (Reset()) return true;
    // The port tried is named, in the operator's language, before the words that ask to
    // check it: the settings may name another port than the one the reader is on.
    const std::string port = utf8ToCp1254(m_port.deviceName());
    const bool english = m_settings.Lisan == 1;
    std::string head;
    if (!opened)
        head = english ? "The serial port " + port + " could not be opened."
                       : "Seri bağlantı noktası "_cp + port + " açılamadı."_cp;
    else
        head = english ? "The reader on the serial port " + port + " did not answer."
                       : "Seri bağlantı noktası "_cp + port + " üzerindeki okuyucu cevap vermedi."_cp;
    m_op.message(head + "\r" + kNoktayiKontrol);
    endProgram("the reader does not answer the reset");
}

std::string windowText(const std::string& Win, const std::string& Sekili)
{
    // Example: Win "A" with Sekili "K" gives "A122"; any other shape letter gives "A112".
    return Win + (Sekili == "K" ? "122" : "112");
}

void SerialLink::Window(std::string Win, const std::string& Sekili)
{
    Win = windowText(Win, Sekili);
    std::string head(serial_command::kWindowHead);
    // A leading "/" moves from the text to the head: "/B" sends "/" DLE "W", then STX and "B"
    // followed by the mode digits.
    if (!Win.empty() && Win[0] == '/') {
        head = "/" + head;
        Win.erase(0, 1);
    }
    Port_Yaz(head);
    std::this_thread::sleep_for(windowPause);
    Port_Yaz(ctl::STX + Win);
}

void SerialLink::prepareRead()
{
    if (m_settings.Baglanti == 0 || m_settings.Baglanti == 1) {
        // The number is set only while the port is closed, because it takes effect only at the
        // next open.
        if (!m_port.isOpen()) m_port.setPortNumber(serialPortNumber(m_settings));
        if (!m_port.isOpen()) m_port.open();
    }
}

bool SerialLink::startRun()
{
    if (m_settings.Baglanti == 3) m_port.setPortNumber(5);
    return Port_Kontrol();
}

} // namespace tarvel
