#pragma once
// One capability element's option and attribute lists ("opt" and "attri",
// comma-separated), read from the device's capability XML.

#include <libxml/tree.h>

#include <sstream>
#include <string>
#include <vector>

namespace Featrix {

template <typename T>
class OptElement
{
public:
    explicit OptElement(xmlNode* pNode = nullptr)
    {
        if (pNode)
            ReadXmlNode(pNode);
    }

    void ReadXmlNode(xmlNode* pNode)
    {
        if (!pNode)
            return;
        ReadList(pNode, "opt", opt);
        ReadList(pNode, "attri", attri);
    }

    // Empty pieces are skipped; each other piece is read as one value.
    static void SplitString(std::vector<T>& list, const std::string& text, char separator)
    {
        list.clear();
        std::string::size_type start = 0;
        std::string::size_type pos = text.find(separator);
        while (pos != std::string::npos) {
            if (pos > start)
                list.push_back(Convert(text.substr(start, pos - start)));
            start = pos + 1;
            pos = text.find(separator, start);
        }
        if (start < text.size())
            list.push_back(Convert(text.substr(start)));
    }

    static std::string ToStdString(const xmlChar* pText)
    {
        std::ostringstream stream;
        if (pText)   // xmlGetProp answers null when memory runs out
            stream << reinterpret_cast<const char*>(pText);
        return stream.str();
    }

    bool valid = false;
    std::vector<T> opt;
    std::vector<T> attri;

private:
    static T Convert(const std::string& piece)
    {
        std::istringstream stream(piece);
        T value{};
        stream >> value;
        return value;
    }

    void ReadList(xmlNode* pNode, const char* pName, std::vector<T>& list)
    {
        const xmlChar* pAttr = reinterpret_cast<const xmlChar*>(pName);
        if (!xmlHasProp(pNode, pAttr))
            return;
        xmlChar* pValue = xmlGetProp(pNode, pAttr);
        SplitString(list, ToStdString(pValue), ',');
        xmlFree(pValue);
        if (!list.empty())
            valid = true;
    }
};

} // namespace Featrix
