#pragma once

namespace quaylo {

// Namespace of every profile document's elements; the same in the server and the terminal.
inline constexpr char ProfileNamespace[] = "urn:quaylo:terminal-profile";
// Declared on the root of every document, used by none of its elements.
inline constexpr char ProfileDataTypesNamespace[] = "urn:schemas-microsoft-com:datatypes";
inline constexpr char ProfileRootElement[] = "MervaneConfiguration";
inline constexpr char ProfileVersion[] = "2.0.66";

// The search address used while a profile names none.
inline constexpr char DefaultSearchEngineUrl[] = "https://duckduckgo.com/?q=";

} // namespace quaylo
