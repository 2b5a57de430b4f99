/*
 * Turns ability document text into a libxml2 tree and reads typed attribute values out of it.
 * ParseDocument refuses oversized, malformed or DTD-bearing text before a caller gets a node, and
 * the shared pointer it returns owns the whole tree; FindChild and Children hand out borrowed
 * nodes that die with it. The typed readers fetch the raw value through ReadText and write their
 * output only once it has been converted. Reading problems go into a string the caller supplies,
 * while the separate per-thread last error changes only through SetLastErrorText.
 */
#include "AbilityXml.h"
#include "FeatrixError.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Featrix {

namespace {

// One text per thread, so a failure on one thread cannot overwrite what another is about to read.
thread_local std::string t_strLastError;

// Longest range a list may spell out ("1-300"), so a hostile "1-2000000000"
// cannot exhaust memory.
constexpr long kMaxListRange = 4096;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep; without this return substr would be called with
    // npos and throw.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string AtLine(xmlNode* pNode, const std::string& reason)
{
    const char* pRoot = pNode && pNode->doc && xmlDocGetRootElement(pNode->doc)
                            ? reinterpret_cast<const char*>(xmlDocGetRootElement(pNode->doc)->name)
                            : "document";
    return std::string(pRoot) + " line " + std::to_string(pNode ? xmlGetLineNo(pNode) : 0) + ": " + reason;
}

bool ParseLong(const std::string& text, long& value)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    // strtol reports overflow through errno but never clears it, so a stale value would fail a
    // good number.
    errno = 0;
    char* pEnd = nullptr;
    const long parsed = std::strtol(trimmed.c_str(), &pEnd, 10);
    // The end check refuses trailing text such as "12x"; the int bounds let callers narrow the
    // result to int without loss.
    if (errno != 0 || *pEnd != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = parsed;
    return true;
}

std::vector<std::string> SplitAtComma(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The bound includes text.size() because a trailing comma puts start there, where substr still
    // returns an empty piece. "a,,b," gives "a" and "b": empty pieces are dropped.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece = Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

} // namespace

std::string GetLastErrorText()
{
    return t_strLastError;
}

namespace Detail {

void SetLastErrorText(const std::string& strText)
{
    t_strLastError = strText;
}

XmlDocPtr ParseDocument(const std::string& strXml, const char* pRoot, std::string& strError)
{
    const std::string name(pRoot);
    // The limit also keeps the cast of the size to int below within range.
    if (strXml.size() > kMaxDocumentBytes) {
        strError = name + " line 0: document larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return nullptr;
    }
    // The context owns the error record read below, so it must live until the reason has been
    // copied. Freeing it does not free the document.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxt*)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) {
        strError = name + " line 0: out of memory";
        return nullptr;
    }
    // Device documents are outside input: nothing is fetched and no entity
    // is substituted or loaded.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
    XmlDocPtr doc(xmlCtxtReadMemory(context.get(), strXml.data(), int(strXml.size()), (name + ".xml").c_str(),
                                    nullptr, options),
                  XmlDocFree());
    if (!doc || !context->wellFormed) {
        const xmlError* pError = xmlCtxtGetLastError(context.get());
        std::string reason = pError && pError->message ? Trimmed(pError->message) : std::string("not well-formed");
        strError = name + " line " + std::to_string(pError ? pError->line : 0) + ": " + reason;
        return nullptr;
    }
    if (doc->intSubset || doc->extSubset) {
        // A DTD node keeps no line of its own: count up to its declaration.
        const size_t at = std::min(strXml.find("<!DOCTYPE"), strXml.size());
        const long line = 1 + std::count(strXml.begin(), strXml.begin() + long(at), '\n');
        strError = name + " line " + std::to_string(line) + ": document type declarations are not accepted";
        return nullptr;
    }
    xmlNode* pRootNode = xmlDocGetRootElement(doc.get());
    if (!pRootNode || std::strcmp(reinterpret_cast<const char*>(pRootNode->name), pRoot) != 0) {
        strError = name + " line " + std::to_string(pRootNode ? xmlGetLineNo(pRootNode) : 0) + ": root element is not " + name;
        return nullptr;
    }
    return doc;
}

xmlNode* FindChild(xmlNode* pParent, const char* pName)
{
    for (xmlNode* pChild = pParent ? pParent->children : nullptr; pChild; pChild = pChild->next)
        if (pChild->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(pChild->name), pName) == 0)
            return pChild;
    return nullptr;
}

std::vector<xmlNode*> Children(xmlNode* pParent, const char* pName)
{
    std::vector<xmlNode*> nodes;
    for (xmlNode* pChild = pParent ? pParent->children : nullptr; pChild; pChild = pChild->next)
        if (pChild->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(pChild->name), pName) == 0)
            nodes.push_back(pChild);
    return nodes;
}

// An attribute that is present but empty returns true with an empty string.
bool ReadText(xmlNode* pNode, const char* pName, std::string& value)
{
    const xmlChar* pAttr = reinterpret_cast<const xmlChar*>(pName);
    if (!pNode || !xmlHasProp(pNode, pAttr))
        return false;
    xmlChar* pValue = xmlGetProp(pNode, pAttr);
    if (!pValue)
        return false;
    value = reinterpret_cast<const char*>(pValue);
    // xmlGetProp returns an allocated copy, which the caller has to release.
    xmlFree(pValue);
    return true;
}

// False means either an absent attribute or a bad value; only strError tells them apart. The match
// is case sensitive, so "TRUE" is refused.
bool ReadBool(xmlNode* pNode, const char* pName, bool& value, std::string& strError)
{
    std::string text;
    if (!ReadText(pNode, pName, text))
        return false;
    text = Trimmed(text);
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        strError = AtLine(pNode, std::string("attribute ") + pName + " is not true or false");
        return false;
    }
    return true;
}

bool ReadInt(xmlNode* pNode, const char* pName, int& value, std::string& strError)
{
    std::string text;
    if (!ReadText(pNode, pName, text))
        return false;
    long parsed = 0;
    if (!ParseLong(text, parsed)) {
        strError = AtLine(pNode, std::string("attribute ") + pName + " is not a number");
        return false;
    }
    value = int(parsed);
    return true;
}

bool ReadIntList(xmlNode* pNode, const char* pName, std::vector<int>& values, std::string& strError)
{
    std::string text;
    if (!ReadText(pNode, pName, text))
        return false;
    // Collected separately so that a bad piece late in the list leaves values untouched.
    std::vector<int> parsed;
    // The dash search starts at index 1 so that a leading minus stays a sign: "-5" is one number,
    // and "-5--2" runs from -5 to -2.
    for (const std::string& piece : SplitAtComma(text)) {
        // "a-b" is the range a to b.
        const size_t dash = piece.find('-', 1);
        long first = 0;
        long last = 0;
        const bool ok = dash == std::string::npos
                            ? ParseLong(piece, first) && ParseLong(piece, last)
                            : ParseLong(piece.substr(0, dash), first) && ParseLong(piece.substr(dash + 1), last);
        // The difference is one less than the count: "1-4096" yields 4096 numbers and passes,
        // "0-4096" is refused, and so is a reversed "9-3".
        if (!ok || last < first || last - first >= kMaxListRange) {
            strError = AtLine(pNode, std::string("attribute ") + pName + " is not a list of numbers");
            return false;
        }
        for (long v = first; v <= last; ++v)
            parsed.push_back(int(v));
    }
    values = parsed;
    return true;
}

bool ReadTextList(xmlNode* pNode, const char* pName, std::vector<std::string>& values)
{
    std::string text;
    if (!ReadText(pNode, pName, text))
        return false;
    values = SplitAtComma(text);
    return true;
}

} // namespace Detail
} // namespace Featrix
