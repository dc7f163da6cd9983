// The levels report of captures with known levels: exact histograms, the suggested
// threshold, the doubtful marks by sheet and field, the serial form's absent positions,
// the drift, and the what-if's shortcut against decoding every field again.
#include "common/cp1254.h"
#include "layout/layout_loader.h"
#include "levels/field_reading.h"
#include "levels/levels_command.h"
#include "levels/levels_output.h"
#include "levels/levels_report.h"
#include "support/capture_maker.h"
#include "support/files.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace tarvel;
using tarvel::test::CaptureMaker;

// Six timing lines, threshold 5. Field 1 one answer per line (lines 1-3, columns 1-5),
// field 2 one answer per column (columns 1-2, lines 4-6), field 3 one answer on line 1
// at columns 10 and 13 (step 3), field 4 a fixed value (no marks read).
const char* const kLayout =
    "06=48=5==*==\r\n"
    "01=03=01=05=0=Y=ABCDE=X=CEVAP==\r\n"
    "04=06=01=02=0=D=ABC=X=NO==\r\n"
    "01=01=10=14=0=Y2=AB=X=ARA==\r\n"
    "01=01=20=21=0=Y=AB=D=SABIT==\r\n";

// Two sheets whose every level is known.
const std::vector<std::vector<std::string>> kSheets = {
    {"C........4..B......FF", ".5", "..96", "A", ".A", "B"},
    {"...E.", "EE...", ".....", ".C", "", ""},
};

class LevelsReportTest : public ::testing::Test {
protected:
    void loadLayout(const std::string& text)
    {
        test::writeFile(tmp.path() / "L.fmt", text);
        ScriptedOperator op;
        ASSERT_EQ(FmtYukle(tmp.path() / "L.fmt", layout, op, {}), LoadResult::Loaded);
        ctx.KoyulukEsigi = layout.KoyulukEsigi;
        ctx.BosIsareti = layout.BosIsareti;
        ctx.HataIsareti = layout.HataIsareti;
        ctx.OkumaYonu = layout.OkumaYonu;
    }
    fs::path usbCapture(const std::vector<std::vector<std::string>>& sheets)
    {
        const fs::path path = tmp.path() / "A.dat.cap";
        CaptureMaker maker(path, test::usbHead(layout.CizgiSayisi));
        for (const auto& grid : sheets) maker.add(test::usbSheet(grid, layout.CizgiSayisi));
        return path;
    }
    LevelsReport report(const fs::path& capture, LevelsOptions options = {})
    {
        LevelsReport r;
        std::string why;
        EXPECT_TRUE(buildLevelsReport(capture, layout, ctx, options, r, why)) << why;
        return r;
    }

    test::TempFolder tmp;
    Layout layout;
    DecodeContext ctx;
};

std::map<int, int64_t> nonZero(const Histogram& h)
{
    std::map<int, int64_t> out;
    for (int v = 0; v < kLevelCount; ++v)
        if (h[static_cast<size_t>(v)]) out[v] = h[static_cast<size_t>(v)];
    return out;
}

TEST_F(LevelsReportTest, HistogramsCountEveryChoicePositionOfTheFieldsReadFromMarks)
{
    loadLayout(kLayout);
    const LevelsReport r = report(usbCapture(kSheets));
    EXPECT_EQ(r.sheets, 2);
    EXPECT_EQ(r.sheetsWithLevels, 2);
    EXPECT_EQ(r.threshold, 5);
    // The fixed-value field 4 is no mark field: its dark levels count nowhere; field 3
    // counts its two choice positions only, not the columns between them.
    ASSERT_EQ(r.fields.size(), 3u);
    const std::map<int, int64_t> f1{{0, 23}, {5, 1}, {6, 1}, {9, 1}, {12, 1}, {14, 3}};
    const std::map<int, int64_t> f2{{0, 8}, {10, 2}, {11, 1}, {12, 1}};
    const std::map<int, int64_t> f3{{0, 2}, {4, 1}, {11, 1}};
    const std::map<int, int64_t> batch{{0, 33}, {4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 2}, {14, 3}};
    EXPECT_EQ(nonZero(r.fields[0].histogram), f1);
    EXPECT_EQ(nonZero(r.fields[1].histogram), f2);
    EXPECT_EQ(nonZero(r.fields[2].histogram), f3);
    EXPECT_EQ(nonZero(r.batch), batch);
    EXPECT_EQ(r.fields[0].name, "CEVAP");
}

// A whole record of a kind the report does not read (one a later writer adds).
std::string foreignRecord(char kind, const std::string& raw)
{
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::string body(n, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 1);
    body.resize(n);
    std::string rec;
    auto put32 = [&rec](uint32_t v) {
        for (int i = 0; i < 4; ++i) rec.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(static_cast<uint32_t>(body.size()));
    put32(static_cast<uint32_t>(raw.size()));
    rec.push_back(kind);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(rec.data()), 9);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put32(static_cast<uint32_t>(crc));
    return rec + body;
}

TEST_F(LevelsReportTest, RecordsOfOtherKindsArePassedOver)
{
    loadLayout(kLayout);
    const fs::path path = usbCapture({kSheets[0]});
    const std::string second = encodeCaptureSheet(test::usbSheet(kSheets[1], layout.CizgiSayisi));
    test::writeFile(path, test::readFile(path) + foreignRecord('U', "bytes nobody asked for") + second);
    const LevelsReport r = report(path);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(r.sheets, 2);
    EXPECT_EQ(r.batch[14], 3) << "the second sheet's levels are in";
}

TEST_F(LevelsReportTest, DoubtfulMarksAreListedBySheetFieldAndPlaceWithTheKeyValue)
{
    loadLayout(kLayout);
    LevelsOptions options;
    options.keyField = 1;
    const LevelsReport r = report(usbCapture(kSheets), options);
    using K = DoubtfulMark::Kind;
    struct Expected {
        K kind;
        int64_t sheet;
        const char* key;
        int field;
        Place place;
        int level;
        Place second;
        int secondLevel;
    };
    // Levels 4 to 6 are within one of the threshold; a unit whose two darkest marks
    // differ by at most one is a likely erasure (equal ones read "*").
    const Expected expected[] = {
        {.kind = K::NearThreshold,
         .sheet = 1,
         .key = "A C",
         .field = 1,
         .place = {2, 2},
         .level = 5,
         .second = {},
         .secondLevel = 0},
        {.kind = K::NearThreshold,
         .sheet = 1,
         .key = "A C",
         .field = 1,
         .place = {3, 4},
         .level = 6,
         .second = {},
         .secondLevel = 0},
        {.kind = K::Erasure,
         .sheet = 1,
         .key = "A C",
         .field = 2,
         .place = {6, 1},
         .level = 11,
         .second = {4, 1},
         .secondLevel = 10},
        {.kind = K::NearThreshold,
         .sheet = 1,
         .key = "A C",
         .field = 3,
         .place = {1, 10},
         .level = 4,
         .second = {},
         .secondLevel = 0},
        {.kind = K::Erasure,
         .sheet = 2,
         .key = "D* ",
         .field = 1,
         .place = {2, 1},
         .level = 14,
         .second = {2, 2},
         .secondLevel = 14},
    };
    ASSERT_EQ(r.doubtful.size(), std::size(expected));
    EXPECT_EQ(r.nearThreshold, 3);
    EXPECT_EQ(r.erasures, 2);
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        const DoubtfulMark& d = r.doubtful[k];
        const Expected& e = expected[k];
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(d.sheet, e.sheet);
        EXPECT_EQ(d.key, e.key);
        EXPECT_EQ(d.field, e.field);
        EXPECT_EQ(d.place.a, e.place.a);
        EXPECT_EQ(d.place.b, e.place.b);
        EXPECT_EQ(d.level, e.level);
        if (e.kind == K::Erasure) {
            EXPECT_EQ(d.second.a, e.second.a);
            EXPECT_EQ(d.second.b, e.second.b);
            EXPECT_EQ(d.secondLevel, e.secondLevel);
        }
    }
    EXPECT_EQ(r.fields[0].nearThreshold, 2);
    EXPECT_EQ(r.fields[1].erasures, 1);

    // The list is bounded, the counts are not.
    options.listLimit = 2;
    const LevelsReport shortList = report(tmp.path() / "A.dat.cap", options);
    EXPECT_EQ(shortList.doubtful.size(), 2u);
    EXPECT_EQ(shortList.nearThreshold + shortList.erasures, 5);
}

TEST_F(LevelsReportTest, WhatIfCountsTheSheetsAndValuesEachThresholdReadsOtherwise)
{
    loadLayout(kLayout);
    const LevelsReport r = report(usbCapture(kSheets));
    // Only sheet 1's field 1 changes: its level 5 becomes a mark below threshold 5.
    std::map<int, std::pair<int64_t, int64_t>> byThreshold;
    for (const WhatIf& w : r.whatIf)
        if (!w.suggested || (w.threshold >= 2 && w.threshold <= 8)) byThreshold[w.threshold] = {w.sheets, w.values};
    const std::map<int, std::pair<int64_t, int64_t>> expected{{2, {1, 1}}, {3, {1, 1}}, {4, {1, 1}},
                                                              {6, {0, 0}}, {7, {0, 0}}, {8, {0, 0}}};
    EXPECT_EQ(byThreshold, expected);
}

TEST(Otsu, SuggestsTheMiddleOfTheGapBetweenTwoClusters)
{
    struct Case {
        const char* name;
        std::map<int, int64_t> counts;
        std::optional<int> threshold;
        std::optional<int> gap;
    } cases[] = {
        // Light paper at 0-2, pencil marks at 12-15: every split in 2..11 separates them
        // alike, and the middle of those is taken.
        {.name = "clean gap",
         .counts = {{0, 900}, {1, 80}, {2, 20}, {12, 30}, {13, 60}, {14, 60}, {15, 50}},
         .threshold = 6,
         .gap = 10},
        {.name = "narrow gap", .counts = {{3, 500}, {4, 500}, {7, 100}, {8, 100}}, .threshold = 5, .gap = 3},
        // A few light marks between the clusters go with the side they are nearer.
        {.name = "stray levels",
         .counts = {{0, 1000}, {1, 200}, {3, 2}, {10, 2}, {12, 300}, {13, 300}},
         .threshold = 6,
         .gap = 7},
        {.name = "one level", .counts = {{0, 50}}, .threshold = std::nullopt, .gap = std::nullopt},
        {.name = "nothing", .counts = {}, .threshold = std::nullopt, .gap = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Histogram h{};
        for (auto [v, n] : c.counts) h[static_cast<size_t>(v)] = n;
        EXPECT_EQ(otsuThreshold(h), c.threshold);
        if (c.threshold) {
            EXPECT_EQ(clusterGap(h, *c.threshold), c.gap);
        }
    }
}

TEST_F(LevelsReportTest, SyntheticBimodalBatchSuggestsAThresholdBetweenItsClusters)
{
    // Unmarked positions at 0-3, marks at 9-14: every threshold from 3 to 8 splits them
    // alike, and the batch suggests 5, the middle of those (halves down).
    loadLayout(kLayout);
    std::vector<std::vector<std::string>> sheets;
    std::mt19937 rng(7);
    for (int n = 0; n < 40; ++n) {
        std::vector<std::string> grid(6, std::string(14, '.'));
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 5; ++y) grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = "0123"[rng() % 4];
        for (int x = 0; x < 3; ++x) grid[static_cast<size_t>(x)][rng() % 5] = "9ABCDE"[rng() % 6];
        sheets.push_back(grid);
    }
    const LevelsReport r = report(usbCapture(sheets));
    ASSERT_TRUE(r.suggested.has_value());
    EXPECT_EQ(*r.suggested, 5);
    EXPECT_EQ(r.gap, 6);
    ASSERT_FALSE(r.whatIf.empty());
}

TEST_F(LevelsReportTest, SerialFieldLinesLeaveOutThePositionsTheReaderDidNotSend)
{
    loadLayout(kLayout);
    const fs::path path = tmp.path() / "S.dat.cap";
    {
        CaptureHead head;
        head.connection = 0;
        CaptureMaker maker(path, head);
        // The same levels as sheet 1 over USB, but only the positions above 0 are sent:
        // field 1 a group per line, field 2 a group per line of its window, field 3 one.
        maker.add(test::serialSheet(6, "1</25/3946/\r1:/2:/1;/\r142;/\r\r"));
    }
    LevelsOptions options;
    options.keyField = 1;
    const LevelsReport r = report(path, options);
    EXPECT_TRUE(r.fieldLines());
    ASSERT_EQ(r.fields.size(), 3u);
    const std::map<int, int64_t> f1{{5, 1}, {6, 1}, {9, 1}, {12, 1}};
    EXPECT_EQ(nonZero(r.fields[0].histogram), f1);
    const std::map<int, int64_t> f3{{4, 1}, {11, 1}};
    EXPECT_EQ(nonZero(r.fields[2].histogram), f3);
    EXPECT_EQ(r.batch[0], 0) << "no position was sent at level 0";
    // Field-line places are the window's line and the pair's position; the key is read
    // by the serial decoder.
    ASSERT_FALSE(r.doubtful.empty());
    EXPECT_EQ(r.doubtful[0].place.a, 2);
    EXPECT_EQ(r.doubtful[0].place.b, 2);
    EXPECT_EQ(r.doubtful[0].key, "A C");
    std::ostringstream text;
    printLevelsReport(text, r, false);
    EXPECT_NE(text.str().find("gönderilmeyen konumlar"), std::string::npos) << text.str();
}

TEST_F(LevelsReportTest, DriftFollowsTheDarknessAlongTheBatchInBoundedPoints)
{
    loadLayout(kLayout);
    // Marks fade from level 15 to level 9 along 300 sheets.
    std::vector<std::vector<std::string>> sheets;
    for (int n = 0; n < 300; ++n) {
        const char mark = "9ABCDEF"[6 - n * 7 / 300];
        std::vector<std::string> grid(6, std::string(14, '.'));
        for (int x = 0; x < 3; ++x) grid[static_cast<size_t>(x)][static_cast<size_t>(n % 5)] = mark;
        sheets.push_back(grid);
    }
    LevelsOptions options;
    options.driftPoints = 16;
    const LevelsReport r = report(usbCapture(sheets), options);
    ASSERT_FALSE(r.drift.empty());
    EXPECT_LE(r.drift.size(), 16u);
    EXPECT_EQ(r.drift.front().firstSheet, 1);
    EXPECT_EQ(r.drift.back().lastSheet, 300);
    int64_t marked = 0;
    for (size_t k = 0; k < r.drift.size(); ++k) {
        marked += r.drift[k].marked;
        if (k) {
            EXPECT_EQ(r.drift[k].firstSheet, r.drift[k - 1].lastSheet + 1);
        }
    }
    EXPECT_EQ(marked, 300 * 3);
    EXPECT_GT(r.drift.front().markedMean(), r.drift.back().markedMean());
    EXPECT_LT(r.markedSlope, 0);
    EXPECT_NEAR(r.unmarkedSlope, 0, 1e-9);
}

// The what-if decodes again only the fields with a level between the two thresholds;
// decoding every field of every sheet at both thresholds must count the same, for
// every raw form, with the density cap on and off.
std::string randomUsbGrid(std::mt19937& rng)
{
    const char* levels = "0123456789ABCDEF";
    std::string g;
    for (int c = 0; c < 16; ++c) g += levels[rng() % 3 == 0 ? rng() % 16 : 3 + rng() % 6];
    return g;
}

TEST_F(LevelsReportTest, WhatIfShortcutAgreesWithDecodingEveryField)
{
    // Every decode kind of each form, with steps, a two-level box and a label list.
    const char* const usbLayout =
        "08=48=6==*==\r\n"
        "01=04=01=05=0=Y=ABCDE=X=T==\r\n"
        "01=08=06=07=0=D1=ABCD=X=H==\r\n"
        "05=06=01=04=0=K=ABCDEFGH=X=K==\r\n"
        "07=08=01=03=0=K=ABCDEF=F=F==\r\n"
        "01=02=08=12=0=Y1=ABC=C=C==\r\n"
        "03=06=09=10=0=D=ABCD=M=M==\r\n"
        "01=03=13=16=0=Y=EVET~HAYIR~BOS~YOK~=X=L==\r\n";
    const char* const serialLayout =
        "04=48=6==*==\r\n"
        "01=04=01=05=0=Y=ABCDE=X=T==\r\n"
        "01=04=01=03=0=D=ABCD=X=H==\r\n"
        "01=02=01=04=0=K=ABCDEFGH=X=K==\r\n"
        "01=02=01=05=0=Y=ABCDE=C=C==\r\n";
    for (const bool sr410 : {false, true}) {
        for (const int capOn : {0, 1}) {
            for (const char* form : {"usb", "serial"}) {
                const bool usb = std::string(form) == "usb";
                if (usb && sr410) continue;
                SCOPED_TRACE(std::string(form) + (sr410 ? " SR-410" : "") + (capOn ? " cap" : ""));
                loadLayout(usb ? usbLayout : serialLayout);
                ctx.KoyulukKullan = capOn;
                ctx.KoyulukSiniri = 8;
                CaptureHead head = usb ? test::usbHead(layout.CizgiSayisi) : CaptureHead{};
                if (!usb) {
                    head.connection = 0;
                    head.sr410 = sr410;
                }
                const fs::path path = tmp.path() / "W.cap";
                fs::remove(path);
                std::mt19937 rng(capOn * 10 + (sr410 ? 5 : 0) + (usb ? 1 : 0));
                {
                    CaptureMaker maker(path, head);
                    for (int n = 0; n < 120; ++n) {
                        if (usb) {
                            std::vector<std::string> grid;
                            for (int x = 0; x < 8; ++x) grid.push_back(randomUsbGrid(rng));
                            maker.add(test::usbSheet(grid, 8));
                        } else if (sr410) {
                            std::string reply;
                            for (int x = 0; x < 4; ++x) {
                                for (int y = 0; y < 16; ++y)
                                    if (rng() % 2)
                                        reply += {static_cast<char>('0' + y), static_cast<char>('0' + rng() % 16)};
                                reply += '\r';
                            }
                            maker.add(test::serialSheet(4, reply));
                        } else {
                            // Groups of pairs in any order, some positions twice.
                            std::string reply;
                            for (int f = 0; f < 4; ++f) {
                                for (int g = 0; g < 4; ++g) {
                                    for (int k = static_cast<int>(rng() % 4); k > 0; --k)
                                        reply +=
                                            {static_cast<char>('1' + rng() % 5), static_cast<char>('0' + rng() % 17)};
                                    if (f != 2) reply += '/';
                                }
                                reply += '\r';
                            }
                            maker.add(test::serialSheet(4, reply));
                        }
                    }
                }
                const LevelsReport r = report(path);
                ASSERT_FALSE(r.whatIf.empty());

                // Every field of every sheet decoded at both thresholds.
                CaptureReader reader;
                const std::optional<FileError> err = reader.open(path);
                ASSERT_FALSE(err) << err->description;
                CapturedMarks marks(reader.head(), layout);
                DecodeContext base = ctx;
                base.CiftYuzluKagit = reader.head().doubleSidedSheet;
                const std::vector<ReadField> fields = readFields(layout, marks, reader.head());
                ASSERT_FALSE(fields.empty());
                std::vector<int64_t> sheets(r.whatIf.size()), values(r.whatIf.size());
                CaptureSheet sheet;
                while (reader.next(sheet) == CaptureReader::Next::Sheet) {
                    ASSERT_EQ(marks.take(sheet), CapturedMarks::Taken::Levels);
                    std::vector<bool> differs(r.whatIf.size());
                    for (const ReadField& f : fields) {
                        const std::string at = decodeField(layout, marks, f, thresholdOf(base, r.threshold));
                        for (size_t k = 0; k < r.whatIf.size(); ++k) {
                            if (decodeField(layout, marks, f, thresholdOf(base, r.whatIf[k].threshold)) == at) continue;
                            ++values[k];
                            differs[k] = true;
                        }
                    }
                    for (size_t k = 0; k < differs.size(); ++k) sheets[k] += differs[k];
                }
                int64_t changes = 0;
                for (size_t k = 0; k < r.whatIf.size(); ++k) {
                    SCOPED_TRACE(r.whatIf[k].threshold);
                    EXPECT_EQ(r.whatIf[k].sheets, sheets[k]);
                    EXPECT_EQ(r.whatIf[k].values, values[k]);
                    changes += values[k];
                }
                EXPECT_GT(changes, 0) << "the levels must lie near the threshold";
            }
        }
    }
}

} // namespace

namespace {

// The window's command: the page of the capture of the data file in use, beside it.
TEST_F(LevelsReportTest, PageForADataFilesCaptureIsWrittenBesideIt)
{
    Program p;
    p.folder = tmp.path();
    test::writeFile(tmp.path() / "EXAM.fmt", kLayout);
    {
        CaptureMaker maker(tmp.path() / "EXAM.dat.cap", test::usbHead(6));
        for (const auto& grid : kSheets) maker.add(test::usbSheet(grid, 6));
    }
    for (const int lisan : {0, 1}) {
        SCOPED_TRACE(lisan);
        p.settings.Lisan = lisan;
        ScriptedOperator op;
        const std::optional<fs::path> page = writeLevelsPageFor(p, op, tmp.path() / "EXAM.dat", "EXAM");
        ASSERT_TRUE(page.has_value()) << (op.messages().empty() ? "" : op.messages()[0]);
        EXPECT_EQ(*page, tmp.path() / "EXAM.dat.cap.html");
        const std::string html = test::readFile(*page);
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(html.find(lisan ? "lang=\"en\"" : "lang=\"tr\""), std::string::npos);
        EXPECT_TRUE(op.messages().empty());
    }

    // A data file without a capture (one read with --no-capture) gets a message.
    ScriptedOperator op;
    EXPECT_FALSE(writeLevelsPageFor(p, op, tmp.path() / "OTHER.dat", "EXAM").has_value());
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_NE(op.messages()[0].find("okuma kaydı yok"_cp), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp.path() / "OTHER.dat.cap.html"));
}

} // namespace
