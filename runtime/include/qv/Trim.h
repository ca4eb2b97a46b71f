// In-place trimming of strings by a set of characters.
#pragma once

#include <string>

namespace qv {

// set is NUL-terminated; every character in it is removed from the front.
template <class T>
void TrimLeft(std::basic_string<T>& s, const T* set) {
    auto first = s.find_first_not_of(set);
    if (first == std::basic_string<T>::npos)
        s.clear();
    else
        s.erase(0, first);
}

// A string made only of characters of set ends up empty.
template <class T>
void TrimRight(std::basic_string<T>& s, const T* set) {
    auto last = s.find_last_not_of(set);
    if (last == std::basic_string<T>::npos)
        s.clear();
    else
        s.erase(last + 1);
}

template <class T>
void Trim(std::basic_string<T>& s, const T* set) {
    TrimLeft(s, set);
    TrimRight(s, set);
}

// Spaces only: tabs and other white space stay.
template <class T>
void Trim(std::basic_string<T>& s) {
    static constexpr T kSpace[] = {T(' '), T(0)};
    Trim(s, kSpace);
}

}  // namespace qv
