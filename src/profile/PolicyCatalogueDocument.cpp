#include "profile/PolicyCatalogueDocument.h"

#include "core/Windows1252.h"
#include "profile/ProfileConstants.h"
#include "profile/ProfileXmlAccess.h"

#include <pugixml.hpp>

#include <cstring>

namespace quaylo {

namespace {

std::string attribute(const pugi::xml_node &node, const char *name)
{
    return node.attribute(name).value();
}

bool isTrue(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first != std::string::npos && text.substr(first, last - first + 1) == "true";
}

} // namespace

QStringList builtInPolicyCatalogueLines()
{
    QString text = fromWindows1252(builtInPolicyCatalogueBytes());
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

policies::PolicyCatalogue readPolicyCatalogue(const QString &text)
{
    pugi::xml_document document;
    QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(utf8.data(), static_cast<std::size_t>(utf8.size()),
                                                                       profilexml::ProfileParseOptions, pugi::encoding_utf8);
    if (!parsed)
        throw PolicyCatalogueError(std::string("not well-formed XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), PolicyCatalogueRootElement) != 0 || attribute(root, "xmlns") != ProfileNamespace)
        throw PolicyCatalogueError(std::string("the root element is not <") + PolicyCatalogueRootElement + "> in " + ProfileNamespace);
    policies::PolicyCatalogue catalogue;
    for (const pugi::xml_node &check : root.children("check")) {
        policies::PolicyCheck entry{attribute(check, "id"), {}};
        for (const pugi::xml_node &key : check.children("key")) {
            policies::PolicyKey keyEntry{attribute(key, "name"), {}};
            for (const pugi::xml_node &value : key.children("value")) {
                policies::PolicyValue valueEntry;
                valueEntry.name = value.text().get();
                valueEntry.isString = attribute(value, "type") == "REG_SZ";
                valueEntry.disabled = attribute(value, "disabled");
                valueEntry.enabled = attribute(value, "enabled");
                valueEntry.noDelete = isTrue(attribute(value, "nodelete"));
                keyEntry.values.push_back(std::move(valueEntry));
            }
            entry.keys.push_back(std::move(keyEntry));
        }
        catalogue.push_back(std::move(entry));
    }
    return catalogue;
}

} // namespace quaylo
