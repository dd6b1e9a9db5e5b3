#include "ProfileFuzzTarget.h"

#include "core/Windows1252.h"
#include "profile/TMervaneDocument.h"

namespace quaylo::fuzz {

void fuzzProfileInput(const std::uint8_t *data, std::size_t size)
{
    static TMervaneDocument document; // built once: it builds the default document
    document.setXMLText(fromWindows1252(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))));
    static_cast<void>(document.XMLText());
}

} // namespace quaylo::fuzz
