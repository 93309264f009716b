#pragma once
// XML text for replies and journals: every value written through here is escaped, so a device
// message or a file name can never break the document the POS parses.
#include <cstdint>
#include <string>
#include <string_view>

// `text` with & < > " ' written as character references.
std::string XmlEscape(std::string_view text);

// <name>text</name>, the text escaped.
std::string XmlElement(std::string_view name, std::string_view text);
std::string XmlElement(std::string_view name, int64_t value);
inline std::string XmlElement(std::string_view name, int32_t value) {
    return XmlElement(name, int64_t{value});
}
inline std::string XmlElement(std::string_view name, const char* text) {
    return XmlElement(name, std::string_view(text));
}
inline std::string XmlElement(std::string_view name, const std::string& text) {
    return XmlElement(name, std::string_view(text));
}
