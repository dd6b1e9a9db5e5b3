// libFuzzer entry: scripts/fuzz runs it with the saved corpus.

#include "ServiceLinkFuzzTarget.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The service logs every command it carries out: millions of lines would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("quaylo.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quaylo::fuzz::fuzzServiceLinkInput(data, size);
    return 0;
}
