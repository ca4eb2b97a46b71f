// Reading and making runtime strings through the runtime's own block code.
#include "Strings.h"

namespace qvsim {

bool ReadString(qv::QVBSTR s, std::string* text)
{
    text->clear();
    if (s == nullptr)
        return true;
    if (qv::qvbstrdet::GetQVBSTRHdr(s) == nullptr)
        return false;
    text->assign(reinterpret_cast<const char*>(s), qv::qvbstrdet::GetQVBSTRLength(s));
    return true;
}

qv::QVBSTR MakeString(const std::string& text, bool nullWhenEmpty)
{
    if (text.empty() && nullWhenEmpty)
        return nullptr;
    return qv::qvbstrdet::AllocQVBSTR(text.data(), static_cast<unsigned int>(text.size()));
}

} // namespace qvsim
