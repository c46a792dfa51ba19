#pragma once
// A stable sort that works in place: std::stable_sort takes a buffer from the heap on every
// call, which code that sorts in play (a few contacts, a handful of blocks) must not do. An
// insertion sort, so meant for short lists only.
#include <iterator>
#include <utility>

template <class Iterator, class Less>
void StableSortInPlace(Iterator first, Iterator last, Less less) {
    if (first == last) {
        return;
    }
    for (Iterator next = std::next(first); next != last; ++next) {
        auto moving = std::move(*next);
        Iterator hole = next;
        // Equal items stay behind the ones already placed: only a strictly smaller one moves up.
        while (hole != first && less(moving, *std::prev(hole))) {
            *hole = std::move(*std::prev(hole));
            --hole;
        }
        *hole = std::move(moving);
    }
}
