// The shared window cases against the model with a recording view.
#include "model_window.h"
#include "window_cases.h"

namespace tarvel::test {
namespace {

class ModelWindowCases : public ModelWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ModelWindowCases, Run)
{
    open();
    windowCases()[GetParam()].run(*driver, dialogs);
}

INSTANTIATE_TEST_SUITE_P(Model, ModelWindowCases, ::testing::Range<size_t>(0, windowCases().size()), windowCaseName);

} // namespace
} // namespace tarvel::test
