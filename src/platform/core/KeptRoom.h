#pragma once
// Room kept in a list for entries that join it in play: what a level expects to add (children,
// routines, listeners) is promised as it is built, so that adding them takes no memory.
#include <cstddef>
#include <vector>

// Promises `list` room for `count` more entries, on top of those it holds and the room promised
// before (`promised` adds the promises up); more may still join, and grow it.
template <class T>
void KeepRoomFor(std::vector<T>& list, size_t& promised, size_t count) {
    promised += count;
    list.reserve(list.size() + promised);
}
