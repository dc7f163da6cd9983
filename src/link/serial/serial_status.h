#pragma once
// The serial reader's status characters and the operator's answer to them (Hata).
#include "common/operator.h"
#include "link/serial/serial_port.h"
#include "settings/settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarvel {

class SerialLink;

// The status a Sekonic reader answers "?" with once its hopper is empty.
inline std::string_view emptyHopperStatus(bool duplexMachine) { return duplexMachine ? "BB" : "B"; }

// What Hata shows for a status: the text, and whether it asks at all (a second output
// tray passes over the statuses that are not serious, unless HatadaDur is 1).
struct HataSorusu {
    bool ask = true;
    std::string text;
};

// The message of one status character; nothing for a character without one. With
// single, "r" to "w" read "Donanım hatası" as they do when they are the whole status.
std::string_view durumMesaji(char c, bool single);
// Serious marks of the character table; false for characters without a row.
bool durumCiddi(char c);

// gelen: the bytes the reader sent for the status (or the line count behind "@"). They
// are shown, readably, under the message when they say more than the status does: a
// status that is not in the tables, bytes beyond it, the count behind "@".
HataSorusu hataSorusu(std::string_view OkuyucuDurumu, bool ikinciTepsi, int HatadaDur, std::string_view gelen = {});

// Shows the status's message by its rules; true: go on. On No it closes the port and
// calls closeFiles (the data file, the error file, any open input file) and answers
// false.
bool Hata(const std::string& OkuyucuDurumu, const Settings& settings, Operator& op, SerialPort& port,
          const std::function<void()>& closeFiles, std::string_view gelen = {});
// The same over a command link's port, operator, settings and files.
bool Hata(const std::string& OkuyucuDurumu, SerialLink& link, std::string_view gelen = {});

// Bytes from the reader as an operator can read them: printable ASCII as it is, control
// bytes by their names in angle brackets (<CR>, <NAK>, <DEL>), other bytes as <xHH>;
// a long run of bytes is cut, saying how many there were.
std::string readableBytes(std::string_view bytes);

} // namespace tarvel
