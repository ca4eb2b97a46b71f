// A named collection of items and child bags, searched by dotted path.
#pragma once

#include "util/Panic.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace util {

// Holds items of type T (properties, counters) and child bags of the same
// kind, each in the order they were added. The bag owns its items and
// destroys them with itself, before its lists and its name; it does not own
// its children, whose owner destroys them. Names need not be unique: lookups
// take the first match.
//
// Built once by its owner, then only read; no lock.
template <class T>
class Bag {
public:
    // Visits a tree of bags. Walkers are not destroyed through this
    // interface.
    class iWalker {
    public:
        virtual void BagOpen(const Bag* bag) = 0;
        virtual void BagClose(const Bag* bag) = 0;
        virtual void OnNode(const T* item) = 0;

    protected:
        ~iWalker() = default;
    };

    explicit Bag(std::string bagName = {}) : name(std::move(bagName)) {}
    Bag(const Bag&) = delete;
    Bag& operator=(const Bag&) = delete;

    std::string name;

    // Appends an item and returns it; the bag now owns it.
    T* Add(std::unique_ptr<T> item) {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    // Appends a child; it must outlive this bag's use. A child whose tree
    // holds this bag would make walks endless: Panic.
    void Attach(Bag* child) {
        if (child == nullptr) return;
        if (child->Holds(this)) Panic::Fatal("Bag: attaching " + child->name + " makes a cycle");
        m_children.push_back(child);
    }

    // The item at path: every part before a '.' names a child, searched in
    // order from this bag (whose own name is not part of the path); the last
    // part names the item. Empty parts are names like any other. Null when
    // anything is not found.
    T* Find(std::string_view path) { return const_cast<T*>(std::as_const(*this).Find(path)); }
    const T* Find(std::string_view path) const {
        const Bag* bag = this;
        for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
            const std::string_view part = path.substr(0, dot);
            const Bag* next = nullptr;
            for (const Bag* child : bag->m_children)
                if (child->name == part) {
                    next = child;
                    break;
                }
            if (next == nullptr) return nullptr;
            bag = next;
            path.remove_prefix(dot + 1);
        }
        for (const auto& item : bag->m_items)
            if (item->name == path) return item.get();
        return nullptr;
    }

    // BagOpen, then this bag's items in order, then each child's walk in
    // order, then BagClose: a bag's items come before its children's.
    void Walk(iWalker* walker) const {
        if (walker == nullptr) return;
        walker->BagOpen(this);
        for (const auto& item : m_items) walker->OnNode(item.get());
        for (const Bag* child : m_children) child->Walk(walker);
        walker->BagClose(this);
    }

    const std::vector<Bag*>& children() const { return m_children; }
    const std::vector<std::unique_ptr<T>>& items() const { return m_items; }

private:
    bool Holds(const Bag* bag) const {
        if (bag == this) return true;
        for (const Bag* child : m_children)
            if (child->Holds(bag)) return true;
        return false;
    }

    std::vector<Bag*> m_children;
    std::vector<std::unique_ptr<T>> m_items;
};

}  // namespace util
