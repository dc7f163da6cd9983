/*
 * Supplies a factory that makes a StandardReaderLink over each given program and operator.
 */
#include "app/standard_link_factory.h"

#include "run/standard_reader_link.h"

namespace tarvel {

ReaderLinkFactory standardReaderLinkFactory()
{
    return [](Program& p, Operator& op) -> std::unique_ptr<ReaderLink> {
        return std::make_unique<StandardReaderLink>(p, op);
    };
}

} // namespace tarvel
