#pragma once
// The fourteen mark decoders: each turns the raw levels of one field into its text.
// Pure functions; they keep nothing and report nothing. The layout header values and
// settings they read come in through DecodeContext, passed first; then the raw form
// (for the USB and SR-410 members); then the field's own values in their usual order.
// Text arguments are taken by view: a decoder works on its own copy.
//
// Bounds: a window or position outside what the raw form holds reads level 0; a step
// below 1 is taken as 1; a reversed window scans nothing. An axis whose every step
// adds to the text (the units of a field, the positions of a multiple-answer field)
// visits every step that lies within the raw form's room (the USB buffer's 256 lines
// and 48 columns, the SR-410 table's 117 lines and 16 positions) and at most
// kOutsideSteps steps beyond it on either side, so a hostile window yields a bounded
// text while a field that spans the whole form is decoded whole. A field length (Uz1)
// gives at most kMaxFieldSlots slots, more than a field line has positions. Scans
// inside a single-answer unit are not cut: every position outside the raw form reads
// the same level 0, and a run of them is settled in two steps, so those scans give
// the exact result at the cost of the positions held.
#include "decode/mark_forms.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

struct DecodeContext {
    // Layout header.
    std::string KoyulukEsigi;      // threshold as hexadecimal text (compared as text by the field-line members)
    std::string BosIsareti = " ";  // answer of a unit without a mark
    std::string HataIsareti = "*"; // answer of a unit whose darkest level is shared
    std::string OkumaYonu;         // "T": sheets pass the reader the other way round
    // Settings.
    int KoyulukKullan = 0;       // 1: density cap on (any other value: off)
    int KoyulukSiniri = 0;       // the cap
    bool CiftYuzluKagit = false; // double-sided paper ("Evet")
};

inline constexpr int kOutsideSteps = 64;
inline constexpr int kMaxFieldSlots = 256;

// --- USB mark buffer -------------------------------------------------------------
std::string USB_Kutu_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string USB_Kutu_CozIkili(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                              int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi,
                              int16_t Uzunluklar);
std::string USB_Ts_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                       int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string USB_Hr_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                       int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string USB_Ts_Coz_Coklu(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                             int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string USB_Hr_Coz_Coklu(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                             int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX);

// --- SR-410 mark table -----------------------------------------------------------
std::string SR410_Ts_Coz(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string SR410_Hr_Coz(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string SR410_Ts_Coz_Coklu(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                               int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi);
std::string SR410_Hr_Coz_Coklu(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                               int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX);

// --- serial field line -----------------------------------------------------------
std::string Ts_Coz(const DecodeContext& ctx, std::string_view gelen, std::string_view SIK, std::string_view Tersmi);
std::string Ts_Coz_Coklu(const DecodeContext& ctx, std::string_view gelen, std::string_view SIK,
                         std::string_view Tersmi);
std::string Kr_Coz(const DecodeContext& ctx, std::string_view Uz1, std::string_view Tip, std::string_view gelen,
                   std::string_view Harf, std::string_view Tersmi);
std::string Hr_Coz(const DecodeContext& ctx, std::string_view Uz1, std::string_view Tip, std::string_view gelen,
                   std::string_view Harf, std::string_view Tersmi);

// --- labels ----------------------------------------------------------------------
// A field whose Harf is a list of labels (each ended by "~") was decoded with a
// substitute alphabet; this turns each character of the value back into its label,
// every label padded with spaces to the longest one's width w: BosIsareti gives w
// spaces, a character outside the 80-character alphabet, or one whose position lies
// beyond the last label, gives w copies of HataIsareti.
std::string expandLabels(const DecodeContext& ctx, const std::string& value, const std::string& Harf);

} // namespace tarvel
