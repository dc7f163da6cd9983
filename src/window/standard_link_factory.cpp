/*
 * Makes factories that build a StandardReaderLink for each program and operator given, with
 * capture set as chosen.
 */
#include "window/standard_link_factory.h"

#include "readers/standard_reader_link.h"

namespace tarvel {

ReaderLinkFactory standardReaderLinkFactory(bool capture)
{
    return [capture](Program& p, Operator& op) -> std::unique_ptr<ReaderLink> {
        auto link = std::make_unique<StandardReaderLink>(p, op);
        link->setCapture(capture);
        return link;
    };
}

} // namespace tarvel
