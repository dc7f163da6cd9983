// The shared window cases against the model with a recording view.
#include "model_window.h"
#include "window/standard_link_factory.h"
#include "window_cases.h"

namespace tarvel::test {
namespace {

class ModelWindowCases : public ModelWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ModelWindowCases, Run)
{
    const WindowCase& c = windowCases()[GetParam()];
    if (c.demo) {
        useDemoFolder(folder.path());
        open(standardReaderLinkFactory(false));
    } else {
        open();
    }
    c.run(*driver, dialogs);
    if (c.demo) leaveDemoFolder();
}

INSTANTIATE_TEST_SUITE_P(Model, ModelWindowCases, ::testing::Range<size_t>(0, windowCases().size()), windowCaseName);

} // namespace
} // namespace tarvel::test
