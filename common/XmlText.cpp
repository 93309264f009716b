/*
 * Builds XML text. XmlEscape copies the input one character at a time and swaps each of the five
 * special characters for its character reference. XmlElement wraps the escaped text in an opening
 * and a closing tag, and the integer overload writes the number in decimal first.
 */
#include "common/XmlText.h"

std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string XmlElement(std::string_view name, std::string_view text) {
    std::string out;
    // The 5 is the tag punctuation <, >, </ and >. For name "a" and text "x" that is 8, exactly
    // "<a>x</a>", though escaped text can outgrow it.
    out.reserve(2 * name.size() + text.size() + 5);
    out.append("<").append(name).append(">");
    out += XmlEscape(text);
    out.append("</").append(name).append(">");
    return out;
}

std::string XmlElement(std::string_view name, int64_t value) {
    return XmlElement(name, std::string_view(std::to_string(value)));
}
