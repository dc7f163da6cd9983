#pragma once
// A captured sheet as the reading cycle would decode it: the USB mark buffers of its
// faces, the SR-410 mark table, or the field line of every field. The rules are the
// cycles' own (the lines the library filled, the reply cut at every CR, the rest of a
// short reply going to every later field), so that a field decoded from here reads as
// a replay of the capture reads it.
#include "decode/mark_forms.h"
#include "layout/layout.h"
#include "readers/capture_file.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvel {

enum class MarkForm { UsbBuffer, Sr410Table, FieldLine };

class CapturedMarks {
public:
    CapturedMarks(const CaptureHead& head, const Layout& layout);
    ~CapturedMarks();
    CapturedMarks(const CapturedMarks&) = delete;
    CapturedMarks& operator=(const CapturedMarks&) = delete;

    MarkForm form() const { return m_form; }
    // The back face was read (USB: a back unit and double-sided paper).
    bool backRead() const { return m_backRead; }
    // Whether field i is on the back face (USB: read from the back buffer).
    bool onBackFace(int field) const;

    enum class Taken {
        Levels,      // the sheet's levels are here
        NoLevels,    // a status passed over, the empty hopper: nothing was read
        TimingLines, // read, but the reader counted other timing lines than the layout's
        CutShort,    // a serial reply without its last CR or with fewer lines than windows
    };
    Taken take(const CaptureSheet& sheet);

    const IsaretTamponu& front() const { return *m_front; }
    const IsaretTamponu& back() const { return *m_back; }
    const IsaretTablosu& table() const { return *m_table; }
    // The field line of field i (1..AlanSayisi).
    const std::string& fieldLine(int field) const;

    // The barcode text of the sheet as the cycle makes it for a kind "A" field of this
    // width; empty when the sheet has none.
    std::string barcodeText(int width) const;

private:
    void takeUsb(const CaptureSheet& sheet, Taken& taken);
    void takeSerial(const CaptureSheet& sheet, Taken& taken);

    const CaptureHead& m_head;
    const Layout& m_layout;
    MarkForm m_form;
    bool m_backRead = false;
    bool m_backUnit = false;
    std::unique_ptr<IsaretTamponu> m_front, m_back;
    std::unique_ptr<IsaretTablosu> m_table;
    std::vector<std::string> m_lines; // field lines, slot 0 unused
    std::vector<std::string> m_barcodes;
    std::string m_serialBarcode;
};

} // namespace tarvel
