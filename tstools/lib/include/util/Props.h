// The root of a property tree and its text form.
#pragma once

#include "util/Bag.h"
#include "util/Prop.h"

#include <string>

namespace util {

// A bag of properties whose name leads every path of its text form (but not
// the paths Find takes, which are relative to it).
class Props : public Bag<Prop> {
public:
    using Bag<Prop>::Bag;

    // One line per property in walk order, "root.child.name=value", joined
    // by "\n" with none after the last; empty for an empty tree.
    std::string to_string() const;
};

}  // namespace util
