// The terminal operator on a stand-in console: Enter takes an input box's default only
// when a person types, answers in any of the texts an editor may save.
#include "cli/terminal_operator.h"
#include "common/cp1254.h"
#include "support/scripted_console.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using test::ScriptedConsole;

std::string ask(ScriptedConsole& console, const std::string& defaultText)
{
    TerminalOperator op(console, console, "/start");
    return op.inputBox("Sıra numarası alanını giriniz (Artan numaralar)"_cp, "", defaultText);
}

TEST(TerminalOperatorInputBox, EnterTakesTheDefaultOnlyWhereAPersonTypes)
{
    const struct {
        bool interactive;
        std::string typed, defaultText, answer;
    } cases[] = {
        {true, "", "1", "1"},  // Enter: the default, as OK on the filled box
        {true, "-", "1", ""},  // the Cancel the prompt shows
        {true, "7", "1", "7"}, // typed over
        {true, "", "", ""},    // no default: Enter is an empty answer
        {true, "-", "", "-"},  // without a default "-" is a text like any other
        {false, "", "1", ""},  // an answers file or a pipe: the empty line as it is
        {false, "-", "1", "-"}, {true, "ŞUBAT", "1", "ŞUBAT"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interactive ? "console " : "file ") + "'" + c.typed + "' [" + c.defaultText + "]");
        ScriptedConsole console({c.typed}, c.interactive);
        EXPECT_EQ(ask(console, c.defaultText), c.answer);
    }
}

TEST(TerminalOperatorInputBox, ThePromptShowsTheDefaultAndHowToCancel)
{
    ScriptedConsole person({""});
    ask(person, "1");
    EXPECT_EQ(person.shown, "Sıra numarası alanını giriniz (Artan numaralar) [1]\n(Enter = 1, - = İptal/Cancel) > ");

    ScriptedConsole file({""}, false);
    ask(file, "1");
    EXPECT_EQ(file.shown, "Sıra numarası alanını giriniz (Artan numaralar) [1]\n");
}

TEST(TerminalOperatorAnswers, AnAnswerSavedInWindows1254IsTakenAsItIs)
{
    // Notepad's "ANSI" on a Turkish Windows: not UTF-8, each byte a Windows-1254 letter.
    ScriptedConsole file({"\xDE"
                          "UBAT \xFD\xF0\xFC\xDD",
                          "\xFD"},
                         false);
    TerminalOperator op(file, file, "/start");
    EXPECT_EQ(op.inputBox("Oturum adı"_cp, "", ""), "ŞUBAT ığüİ"_cp);
    // "ı" for İptal, whichever way it was saved
    EXPECT_EQ(op.question("Devam?", Buttons::YesNoCancel), Answer::Cancel);
}

} // namespace
} // namespace tarvel
