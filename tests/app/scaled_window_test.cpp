// The Qt window on a laptop screen of 1366 x 768 at 125 % scaling (QT_SCALE_FACTOR
// 1.25, set by this program's main): inside the screen's work area once shown, and
// every caption's text within its control, in both languages and with the settings
// panel open. Screenshots at 100 % and 125 % are made by scripts/screenshots.
#include "app/main_window.h"
#include "support/stub_link.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvel::test {
namespace {

// A doubled ampersand stands for a literal one, so it is parked as \x01 while single access-key
// ampersands are removed, then restored: "&Oku" becomes "Oku" and "A && B" becomes "A & B".
QString withoutAccessKey(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Captions that do not fit their control, with the room each had.
QStringList cutCaptions(const QWidget& window)
{
    QStringList cut;
    // Only visible, named widgets count. Labels, buttons and group boxes give their text and room;
    // any other widget keeps an empty text and is skipped.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty()) continue;
        const QFontMetrics fm = w->fontMetrics();
        QString text;
        int room = 0;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            // A plain-text label shows its ampersands, so only other formats lose them.
            text = l->textFormat() == Qt::PlainText ? l->text() : withoutAccessKey(l->text());
            if (text.isEmpty()) continue;
            const QRect inside = l->contentsRect();
            if (l->wordWrap()) {
                const QRect need = fm.boundingRect(inside, Qt::TextWordWrap, text);
                // A word-wrapped label must fit its contents rectangle both ways, with one pixel
                // of slack in height.
                if (need.height() > inside.height() + 1 || need.width() > inside.width())
                    cut << w->objectName() + ": " + text;
                continue;
            }
            room = inside.width();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            text = withoutAccessKey(b->text());
            // The room starts at the full button width.
            room = b->width();
            // Check boxes and options give their indicator's room first.
            if (b->inherits("QCheckBox") || b->inherits("QRadioButton"))
                room -= b->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            text = withoutAccessKey(g->title());
            // A group box's title gets its width less eight pixels.
            room = g->width() - 8;
        }
        if (text.isEmpty()) continue;
        // Each report carries the text's advance and the room it had, so a failure shows by how
        // many pixels it overflows.
        if (fm.horizontalAdvance(text) > room)
            cut << w->objectName() + ": " + text + " (" + QString::number(fm.horizontalAdvance(text)) + " > " +
                       QString::number(room) + ")";
    }
    return cut;
}

TEST(ScaledScreen, WindowInsideTheWorkAreaAndEveryCaptionFits)
{
    // The scale set in main must be in force; otherwise the test would measure an unscaled window.
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.25);
    TempFolder folder;
    MainWindow window(folder.path(),
                      [](Program& p, Operator&) { return std::unique_ptr<ReaderLink>(std::make_unique<StubLink>(p)); });
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // availableGeometry leaves out the screen's reserved areas, and frameGeometry includes the
    // window frame, so the whole window must fit inside the work area.
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << "window at " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " size "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    // Command3 opens the settings panel and Command4 closes it with OK, so each language pass
    // checks both views and ends with the panel shut.
    for (const int lisan : {0, 1}) {
        SCOPED_TRACE(lisan == 1 ? "English" : "Türkçe");
        window.program().settings.Lisan = lisan;
        window.Lisan_Uygula();
        QApplication::processEvents();
        EXPECT_EQ(cutCaptions(window).join(QStringLiteral("; ")).toStdString(), "");
        window.model().press("Command3");
        QApplication::processEvents();
        EXPECT_EQ(cutCaptions(window).join(QStringLiteral("; ")).toStdString(), "") << "with the settings panel";
        window.model().press("Command4");
    }
}

// Tab and Shift+Tab go round the open settings panel through Qt's own focus keys.
TEST(ScaledScreen, TabStaysInsideTheSettingsPanel)
{
    TempFolder folder;
    MainWindow window(folder.path(),
                      [](Program& p, Operator&) { return std::unique_ptr<ReaderLink>(std::make_unique<StubLink>(p)); });
    window.show();
    QApplication::setActiveWindow(&window);
    window.model().press("Command3");
    QApplication::processEvents();
    QWidget* ok = window.findChild<QWidget*>(QStringLiteral("Command4"));
    // The round starts from OK, so coming back to OK ends it.
    ok->setFocus(Qt::OtherFocusReason);
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("Frame4"));
    QStringList round;
    // Sixty Tabs bound the loop, so a focus chain that never returns to OK fails rather than
    // spinning.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(panel->isAncestorOf(f)) << f->objectName().toStdString();
        round << f->objectName();
        if (f == ok) break;
    }
    // Reaching the bound without landing on OK leaves another name last and fails here.
    EXPECT_EQ(round.last(), QStringLiteral("Command4")) << "Tab comes round to OK";
    EXPECT_TRUE(window.isVisible() && panel->isVisible()) << "and never closes the panel";
    // Shift+Tab from OK must go back to the control the round visited just before OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), round.at(round.size() - 2));
}

} // namespace
} // namespace tarvel::test
