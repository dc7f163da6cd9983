// Whether a layout can be read from a capture, asked before a replay starts.
#include "common/text1254.h"
#include "readers/replay_link.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

// A USB capture with the barcode's first 8 bytes: a barcode field of more characters
// cannot be read from it, one of 8 or fewer can, and without a barcode in the capture
// no barcode field is asked about.
TEST(ReplayLayout, BarcodeFieldWiderThanTheCapturedBarcodeIsRefused)
{
    test::TempFolder folder;
    Program p;
    p.folder = folder.path();
    struct Case {
        const char* name;
        const char* barcodeField; // a "D" field: its width is its row count
        bool barcodeKept;
        bool fits;
    } cases[] = {
        {.name = "as wide", .barcodeField = "01=01=40=47=0=D=0123456789=A=BARKOD==", .barcodeKept = true, .fits = true},
        {.name = "narrower",
         .barcodeField = "01=01=40=44=0=D=0123456789=A=BARKOD==",
         .barcodeKept = true,
         .fits = true},
        {.name = "wider", .barcodeField = "01=01=40=48=0=D=0123456789=A=BARKOD==", .barcodeKept = true, .fits = false},
        {.name = "no barcode",
         .barcodeField = "01=01=40=48=0=D=0123456789=A=BARKOD==",
         .barcodeKept = false,
         .fits = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("L.fmt", std::string("10=48=5==*==\r\n01=04=01=01=0=Y=ABCD=X=S1==\r\n") + c.barcodeField + "\r\n");
        CaptureHead head;
        head.connection = 2;
        head.linesAsked = 10;
        head.barcode = c.barcodeKept;
        head.barcodeLength = c.barcodeKept ? 8 : 0;
        ScriptedOperator op;
        EXPECT_EQ(replayLayoutFits(p, op, head, "L"), c.fits);
        if (c.fits) {
            EXPECT_TRUE(op.events.empty());
        } else {
            ASSERT_EQ(op.messages().size(), 1u);
            EXPECT_EQ(op.messages()[0], utf8ToCp1254("Okuma kaydında barkodların ilk 8 karakteri var; bu formun 2. "
                                                     "alanı 9 karakter istiyor."));
        }
    }
}

} // namespace
} // namespace tarvel
