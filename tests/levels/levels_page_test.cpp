// The levels page parsed as XML: well formed, every plot inline SVG, nothing that runs
// (no script, no event attribute) and nothing that reaches out (no address, no
// reference to another file), in both languages, with hostile names escaped.
#include "levels/levels_output.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>

#include <set>

namespace {

using namespace tarvel;

// The report is filled so that every section of the page has content. Its text carries characters
// that need escaping ("<", "&", quotes, a script tag), and Windows-1254 bytes that the page must
// show in UTF-8.
LevelsReport sampleReport(MarkForm form)
{
    LevelsReport r;
    r.capture = "/tmp/SINAV <1>.dat.cap";
    r.layoutName = "SINAV&\"x\"";
    r.form = form;
    r.threshold = 5;
    r.thresholdText = "5";
    r.capOn = true;
    r.cap = 9;
    r.keyField = 1;
    r.keyName = "Numara";
    r.sheets = 120;
    r.sheetsWithLevels = 118;
    r.timingLines = 1;
    r.damaged = true;
    r.damagedAt = 121;
    // Levels 0, 1, 4, 6, 11, 12 and 15 get count v × 10 + 1, for example 41 at level 4. Each field
    // copies this histogram.
    for (int v : {0, 1, 4, 6, 11, 12, 15}) r.batch[static_cast<size_t>(v)] = v * 10 + 1;
    for (int f = 1; f <= 3; ++f) {
        FieldLevels fl;
        fl.field = f;
        fl.tip = 'T';
        fl.name = f == 2 ? "<script>alert(1)</script> \xDE\xFE" : "Cevap " + std::to_string(f);
        fl.histogram = r.batch;
        fl.nearThreshold = f;
        r.fields.push_back(fl);
    }
    r.suggested = 7;
    r.gap = 5;
    r.layoutGap = 2;
    DoubtfulMark d;
    d.sheet = 3;
    d.key = "12<34";
    d.field = 2;
    d.place = {4, 2};
    d.level = 5;
    r.doubtful.push_back(d);
    // The second doubtful mark reuses the first one's sheet, field and place, and becomes an
    // erasure with a second place and its own key.
    d.kind = DoubtfulMark::Kind::Erasure;
    d.second = {4, 3};
    d.secondLevel = 12;
    d.level = 13;
    d.key = "\xDC\xE7";
    r.doubtful.push_back(d);
    r.nearThreshold = 1;
    r.erasures = 1;
    // Five drift points of 20 sheets each, 1..20 up to 81..100. The marked mean falls from 1400 /
    // 100 = 14 to 1000 / 100 = 10.
    for (int k = 0; k < 5; ++k) {
        DriftPoint p;
        p.firstSheet = k * 20 + 1;
        p.lastSheet = k * 20 + 20;
        p.marked = 100;
        p.markedSum = 100.0 * (14 - k);
        p.unmarked = 900;
        p.unmarkedSum = 90;
        r.drift.push_back(p);
    }
    r.markedSlope = -0.01;
    // Thresholds 2 to 8 except 5, the report's own threshold. Only 7 is flagged, and only 4 gets
    // nonzero counts (3 and 4).
    for (int t : {2, 3, 4, 6, 7, 8}) r.whatIf.push_back({t, t == 7, t == 4 ? 3 : 0, t == 4 ? 4 : 0});
    return r;
}

TEST(LevelsPage, IsWellFormedSelfContainedAndRunsNothing)
{
    for (const bool english : {false, true}) {
        for (const MarkForm form : {MarkForm::UsbBuffer, MarkForm::FieldLine}) {
            SCOPED_TRACE(english ? "English" : "Turkish");
            const LevelsReport r = sampleReport(form);
            const std::string page = levelsPage(r, english);
            // QXmlStreamReader parses the page as XML, so any unescaped "<" or "&" from the sample
            // text would show up as an error.
            QXmlStreamReader xml(QString::fromStdString(page));
            std::multiset<std::string> elements;
            std::string text, firstElement;
            QString lang;
            int svgs = 0;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    // Names are lower-cased, so a capital letter cannot slip a banned element or
                    // attribute past the checks.
                    const std::string name = xml.name().toString().toLower().toStdString();
                    if (firstElement.empty()) firstElement = name;
                    elements.insert(name);
                    if (name == "svg") ++svgs;
                    if (name == "html") lang = xml.attributes().value("lang").toString();
                    for (const QXmlStreamAttribute& a : xml.attributes()) {
                        const std::string attr = a.name().toString().toLower().toStdString();
                        // rfind with position 0 checks for a prefix, so any attribute starting
                        // with "on" counts as an event attribute.
                        EXPECT_NE(attr.rfind("on", 0), 0u) << "event attribute " << attr;
                        EXPECT_TRUE(attr != "href" && attr != "src" && attr != "action" && attr != "xmlns")
                            << "reference attribute " << attr;
                        // Attribute values are added to the text as well, so escaped names found
                        // there are checked the same way as element text.
                        text += a.value().toString().toStdString() + "\n";
                    }
                } else if (token == QXmlStreamReader::Characters) {
                    text += xml.text().toString().toStdString();
                }
            }
            // Read errors stop the loop at the point of failure, so this check is what proves the
            // whole page was parsed.
            ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
            EXPECT_EQ(firstElement, "html");
            EXPECT_EQ(lang.toStdString(), english ? "en" : "tr");
            for (const char* banned : {"script", "iframe", "object", "embed", "link", "img", "image", "use",
                                       "foreignobject", "a", "base", "form"})
                EXPECT_EQ(elements.count(banned), 0u) << banned;
            // The batch, the what-if, each field and the drift are drawn.
            EXPECT_EQ(svgs, 1 + 1 + 3 + 1);
            EXPECT_EQ(elements.count("meta"), 1u);
            // No address anywhere.
            EXPECT_EQ(page.find("://"), std::string::npos);
            EXPECT_EQ(page.find("url("), std::string::npos);
            EXPECT_EQ(page.find("@import"), std::string::npos);
            // The page carries a print stylesheet.
            EXPECT_NE(page.find("@media print"), std::string::npos);
            // Names reach the page as text, in UTF-8.
            EXPECT_NE(text.find("<script>alert(1)</script> Şş"), std::string::npos);
            EXPECT_NE(text.find("SINAV&\"x\""), std::string::npos);
            EXPECT_NE(text.find("12<34"), std::string::npos);
            EXPECT_NE(text.find("Üç"), std::string::npos);
        }
    }
}

} // namespace
