#pragma once
// Reading ability documents with libxml2: no network, no DTD, no entity
// substitution, bounded size. Internal to the library.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace Featrix {
namespace Detail {

constexpr size_t kMaxDocumentBytes = 1 << 20;

struct XmlDocFree
{
    void operator()(xmlDoc* pDoc) const { xmlFreeDoc(pDoc); }
};
using XmlDocPtr = std::shared_ptr<xmlDoc>;

// Parses the text; the root element must be named strRoot. On failure null,
// with "strRoot line N: reason" in strError.
XmlDocPtr ParseDocument(const std::string& strXml, const char* pRoot, std::string& strError);

// The first child element of that name, or null.
xmlNode* FindChild(xmlNode* pParent, const char* pName);
std::vector<xmlNode*> Children(xmlNode* pParent, const char* pName);

// Attribute readers: false when the attribute is absent; a value that is
// present but unreadable sets strError (with the node's line) and leaves
// the output alone.
bool ReadText(xmlNode* pNode, const char* pName, std::string& value);
bool ReadBool(xmlNode* pNode, const char* pName, bool& value, std::string& strError);
bool ReadInt(xmlNode* pNode, const char* pName, int& value, std::string& strError);
bool ReadIntList(xmlNode* pNode, const char* pName, std::vector<int>& values, std::string& strError);
bool ReadTextList(xmlNode* pNode, const char* pName, std::vector<std::string>& values);

// Sets this thread's last error text (see FeatrixError.h).
void SetLastErrorText(const std::string& strText);

} // namespace Detail
} // namespace Featrix
