// How the reader finds elements and reads value texts; what the document reads as is in
// ProfileDocumentTest.

#include "profile/ElementFinder.h"
#include "profile/ProfileXmlAccess.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace quaylo;
using namespace quaylo::profilexml;

TEST(ElementFinder, FindsWhatPugixmlFindsInAnyOrderOfSearches)
{
    // Twelve parents (more than the finder keeps), one with more names than it indexes; names
    // repeat, so the first of equal names must win; some searched names do not exist.
    std::string text = "<r>";
    for (int p = 0; p < 12; ++p) {
        const int children = p == 3 ? 80 : 14;
        text += "<p" + std::to_string(p) + ">";
        for (int c = 0; c < children; ++c)
            text += "<n" + std::to_string(c % (children - 3)) + " i=\"" + std::to_string(c) + "\"/><!--x-->";
        text += "</p" + std::to_string(p) + ">";
    }
    text += "</r>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    std::vector<pugi::xml_node> parents;
    for (const pugi::xml_node parent : document.first_child().children())
        parents.push_back(parent);

    std::mt19937 random(7);
    ElementFinder finder;
    const auto expectSame = [&](pugi::xml_node parent, const std::string &name) {
        ASSERT_EQ(finder.child(parent, ElementName(name)), parent.child(name.c_str())) << parent.name() << "/" << name;
    };
    for (int search = 0; search < 20000; ++search) {
        // Now and then a run through a parent's names in document order, as a reader goes.
        if (search % 1000 == 0) {
            const pugi::xml_node parent = parents[random() % parents.size()];
            for (int c = 0; c < 90; ++c)
                expectSame(parent, "n" + std::to_string(c));
        }
        expectSame(parents[random() % parents.size()], "n" + std::to_string(random() % 90));
    }
    EXPECT_FALSE(finder.child(pugi::xml_node(), ElementName("n1")));
}

TEST(ProfileValueForms, IntegersAndBooleansReadAsTheyAlwaysHave)
{
    struct IntegerCase
    {
        const char *text;
        std::optional<qint64> expected;
    };
    const IntegerCase integers[] = {
        {"12", 12},        {" 12 ", 12},       {"\t7\r\n", 7},   {"+5", 5},         {"-0", 0},
        {"00012", 12},     {"-2147483648", INT32_MIN},           {"2147483647", INT32_MAX},
        {"2147483648", {}}, {"99999999999999999999", {}},        {"1 2", {}},       {"0x10", {}},
        {"", {}},          {"-", {}},          {"+", {}},        {"+-5", {}},       {"+ 5", {}},
        {"5+", {}},        {"\xd9\xa3", {}} /* an Arabic-Indic three */,            {"\xe2\x88\x92" "5", {}} /* minus sign */,
        {"\xc2\xa0" "8", 8} /* a no-break space is trimmed too */,
    };
    for (const IntegerCase &c : integers)
        EXPECT_EQ(parseInteger(c.text), c.expected) << '"' << c.text << '"';

    struct BooleanCase
    {
        const char *text;
        std::optional<bool> expected;
    };
    const BooleanCase booleans[] = {
        {"True", true}, {"tRuE", true}, {"FALSE", false}, {" true", {}}, {"true ", {}}, {"1", {}}, {"", {}}, {"truer", {}},
        {"fal\xc5\xbf" "e", false} /* a long s folds to s */,
    };
    for (const BooleanCase &c : booleans)
        EXPECT_EQ(parseBoolean(c.text), c.expected) << '"' << c.text << '"';

    EXPECT_EQ(parseDays("1010100"), 21); // Monday, Wednesday, Friday
    EXPECT_EQ(parseDays("\xc3\xa4" "000001"), 64); // seven characters, one of them two bytes: Sunday
    EXPECT_EQ(parseDays("101010"), 0);
}
