// Rendering a property tree as text.
#include "util/Props.h"

#include <vector>

namespace util {

namespace {

// Turns a property tree into lines of "path.name=value". Walk drives the Scan: opening a bag
// pushes its dotted path, closing it pops back to the parent's, and properties take the path on
// top. Newlines separate the lines, with none at the end.
class Scan : public Bag<Prop>::iWalker {
public:
    void BagOpen(const Bag<Prop>* bag) override {
        m_paths.push_back(m_paths.empty() ? bag->name : m_paths.back() + "." + bag->name);
    }
    void BagClose(const Bag<Prop>*) override { m_paths.pop_back(); }
    void OnNode(const Prop* prop) override {
        if (!m_text.empty()) m_text += '\n';
        m_text += m_paths.back();
        m_text += '.';
        m_text += prop->name;
        m_text += '=';
        m_text += prop->to_string();
    }
    std::string Take() { return std::move(m_text); }

private:
    std::vector<std::string> m_paths;
    std::string m_text;
};

}  // namespace

std::string Props::to_string() const {
    Scan scan;
    Walk(&scan);
    return scan.Take();
}

}  // namespace util
