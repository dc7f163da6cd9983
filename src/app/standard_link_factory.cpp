#include "app/standard_link_factory.h"

namespace tarvel {

ReaderLinkFactory standardReaderLinkFactory()
{
    // Filled in with the concrete links once they are part of the build.
    return {};
}

} // namespace tarvel
