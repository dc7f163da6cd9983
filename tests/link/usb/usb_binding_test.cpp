/*
 * Tests OmrApi, which loads the OMRAPI shared library, forwards each OMR_ call to it and returns
 * kNotReceived for any call it cannot make. Without a library every call fails, a library lacking
 * some exports fails only those calls, and loadFailure explains a file that exists but will not
 * load. Without ProgramFolderOnly, the search falls back to the test binary's folder. The
 * parameterized test drives a simulated library, built with plain or decorated export names,
 * through SimSession and checks the arguments logged for each call.
 */
#include "link/usb/omrapi.h"
#include "platform/shared_library.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvel {
namespace {

using test::SimSession;

TEST(OmrApiBinding, WithoutALibraryEveryCallFails)
{
    SimSession sim;
    OmrApi api(sim.folder(), OmrApi::Search::ProgramFolderOnly);
    EXPECT_FALSE(api.loaded());
    EXPECT_EQ(api.OMR_OpenDeviceUSB(), OmrApi::kNotReceived);
    EXPECT_EQ(api.OMR_GetStatus(), OmrApi::kNotReceived);
    // The second field is the line count; the failed call leaves it at 50.
    IsaretBilgisiBlock info{0, 50, 48};
    uint8_t buffer[48] = {};
    EXPECT_EQ(api.OMR_GetMarks(0, info, buffer, sizeof buffer), OmrApi::kNotReceived);
    EXPECT_EQ(info.lines, 50);
    std::string name = "old";
    EXPECT_EQ(api.OMR_GetMachineName(name), OmrApi::kNotReceived);
    // Even when the call fails, OMR_GetMachineName replaces the name with 16 NUL bytes, so "old"
    // is not kept.
    EXPECT_EQ(name, std::string(16, '\0'));
}

TEST(OmrApiBinding, ACallTheLibraryLacksFailsAndTheOthersWork)
{
    OmrApi api(SimSession::binFolder() / "partial_omrapi", OmrApi::Search::ProgramFolderOnly);
    ASSERT_TRUE(api.loaded());
    EXPECT_EQ(api.OMR_OpenDeviceUSB(), 0);
    // This library's 1 is passed back as it is, while the calls it lacks give kNotReceived.
    EXPECT_EQ(api.OMR_SetNumberOfColumnsToRead(48), 1);
    EXPECT_EQ(api.OMR_FeedSheet(), OmrApi::kNotReceived);
    EXPECT_EQ(api.OMR_GetDeviceInfo(), OmrApi::kNotReceived);
    EXPECT_EQ(api.OMR_SendData("BR1,1"), OmrApi::kNotReceived);
}

TEST(OmrApiBinding, FoundBesideTheExecutableWhenNotInTheProgramFolder)
{
    SimSession sim;
    sim.start();
    OmrApi api(sim.folder()); // no library there: the test binary's folder has one
    ASSERT_TRUE(api.loaded());
    EXPECT_EQ(api.libraryPath().filename(), SharedLibrary::fileName("OMRAPI"));
    EXPECT_EQ(api.OMR_OpenDeviceUSB(), 0);
}

TEST(OmrApiBinding, ALibraryThatIsThereButCannotBeLoadedSaysWhy)
{
    SimSession sim;
    // A file with the library's name but no library content.
    std::ofstream(sim.folder() / SharedLibrary::fileName("OMRAPI"), std::ios::binary) << "not a library";
    OmrApi api(sim.folder(), OmrApi::Search::ProgramFolderOnly);
    EXPECT_FALSE(api.loaded());
    const std::string why = api.loadFailure();
    EXPECT_NE(why.find(SharedLibrary::fileName("OMRAPI")), std::string::npos) << why;
    EXPECT_EQ(api.OMR_OpenDeviceUSB(), OmrApi::kNotReceived);

    OmrApi none(sim.folder() / "empty", OmrApi::Search::ProgramFolderOnly);
    EXPECT_EQ(none.loadFailure(), ""); // no library at all is no reason to tell
}

// The simulated library as built with plain export names, and (32-bit Windows) as
// built exporting only the decorated __stdcall names.
class OmrApiExports : public ::testing::TestWithParam<const char*> {};

// An empty parameter means binFolder itself, the plain build; the name lambda tests the
// parameter's first character to choose the label.
INSTANTIATE_TEST_SUITE_P(Builds, OmrApiExports, ::testing::Values("", "decorated_omrapi"),
                         [](const auto& info) { return std::string(*info.param ? "Decorated" : "Plain"); });

TEST_P(OmrApiExports, HandsTheArgumentsOverAsTheLogShows)
{
    const std::filesystem::path folder = SimSession::binFolder() / GetParam();
    if (!std::filesystem::exists(folder / SharedLibrary::fileName("OMRAPI")))
        GTEST_SKIP() << "no such build here: decorated names are a 32-bit Windows matter";
    // For the decorated build, first confirm the plain name is absent, so a working OMR_FeedSheet
    // below must have come through the decorated name.
    if (*GetParam()) {
        LoadError why;
        const auto lib = SharedLibrary::open(folder / SharedLibrary::fileName("OMRAPI"), why);
        ASSERT_NE(lib, nullptr) << why.text();
        ASSERT_EQ(lib->symbol("OMR_FeedSheet"), nullptr);
        ASSERT_NE(lib->symbol("_OMR_FeedSheet@0"), nullptr);
    }
    SimSession sim;
    sim.deck("sheet\nbarcode 12\"\\\nfront\n9.1\n\nsheet\n");
    sim.set("OMRAPI_SIM_NAME", "SR-3500");
    sim.set("OMRAPI_SIM_INFO", "1010002");
    sim.start();
    OmrApi api(folder, OmrApi::Search::ProgramFolderOnly);
    ASSERT_TRUE(api.loaded());
    EXPECT_EQ(api.libraryPath(), std::filesystem::absolute(folder / SharedLibrary::fileName("OMRAPI")));

    // The simulated info "1010002" comes back as 0x1010002.
    EXPECT_EQ(api.OMR_GetDeviceInfo(), 0x1010002);
    std::string name;
    api.OMR_GetMachineName(name);
    // "SR-3500" is 7 bytes, padded with 9 NULs to 16.
    EXPECT_EQ(name, std::string("SR-3500") + std::string(9, '\0'));
    api.OMR_SetBackSensorUnit(1);
    api.OMR_SendData("BR1,\x01");
    std::string reply;
    api.OMR_ReceiveData(reply, 6);
    EXPECT_EQ(reply.size(), 6u);
    api.OMR_SetBarcodeReaderUnit(1);
    api.OMR_SetBarCodeArea();
    api.OMR_FeedSheet();
    EXPECT_EQ(api.OMR_GetStatus(), 0);

    // More lines asked than the sheet has: the buffer gets the sheet's line, the block
    // the line count.
    IsaretBilgisiBlock info{0, 3, 48};
    std::vector<uint8_t> marks(3 * 48, 0xEE);
    api.OMR_GetMarks(0, info, marks.data(), marks.size());
    EXPECT_EQ(info.lines, 1);
    EXPECT_EQ(marks[0], 9);
    EXPECT_EQ(marks[1], 0);
    EXPECT_EQ(marks[2], 1);
    EXPECT_EQ(marks[47], 0);
    EXPECT_EQ(marks[48], 0xEE); // past the lines the sheet has: untouched

    // A buffer smaller than the lines asked: the library writes into room of its own.
    IsaretBilgisiBlock small{0, 2, 48};
    uint8_t tiny[4] = {};
    // The log shows [96], which is 2 lines of 48, though tiny holds 4 bytes; tiny still gets the
    // first byte, 9.
    api.OMR_GetMarks(0, small, tiny, sizeof tiny);
    EXPECT_EQ(tiny[0], 9);

    api.OMR_GetBarcodeInfo(1, 1);
    uint8_t code[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    api.OMR_GetBarcodeData(1, 5, code);
    // The barcode is the 4 bytes 1, 2, " and \, so with 5 asked, the last two 'x' stay.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(code), 6), "12\"\\xx");
    api.OMR_SetPrintString(1, "A\xDD\"");
    api.OMR_SetPrintOrder(1, 2, 3);
    api.OMR_EjectSheet(2);
    api.OMR_FeedSheet();
    api.OMR_FeedSheet();
    // The sheet is ejected, then fed twice, which passes the deck's two sheets.
    EXPECT_EQ(api.OMR_GetStatus(), 0x40110000); // past the last sheet
    api.OMR_MoveHopper(0);

    // Arguments as the library saw them: strings escaped, structs in braces, buffer sizes in
    // brackets.
    const std::vector<std::string> expected = {
        "OMR_GetDeviceInfo",
        "OMR_GetMachineName [16]",
        "OMR_SetBackSensorUnit 1",
        "_OMR_SendData \"BR1,\\x01\" 5",
        "_OMR_ReceiveData [6] 6",
        "OMR_SetBarcodeReaderUnit 1",
        "OMR_SetBarCodeArea {0 0 0 0}",
        "OMR_FeedSheet",
        "OMR_GetStatus",
        "OMR_GetMarks 0 {0 3 48} [144]",
        "OMR_GetMarks 0 {0 2 48} [96]",
        "OMR_GetBarcodeInfo 1 1",
        "OMR_GetBarcodeData 1 {\"e\"} 5 [5]",
        "OMR_SetPrintString 1 \"A\\xDD\\\"\"",
        "OMR_SetPrintOrder 1 2 3",
        "OMR_EjectSheet 2",
        "OMR_FeedSheet",
        "OMR_FeedSheet",
        "OMR_GetStatus",
        "OMR_MoveHopper 0",
    };
    EXPECT_EQ(sim.log(), expected);
}

} // namespace
} // namespace tarvel
