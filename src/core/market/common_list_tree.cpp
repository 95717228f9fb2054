/*
 * Keeps the common list window's tree in arrival order. add finds the key node by a linear search,
 * appending it when absent. It then updates the index of a matching title child or appends a new
 * one.
 */
#include "core/market/common_list_tree.h"

#include <algorithm>

namespace qdx {

// Returns true whenever a title child is appended, even under an existing key. An existing key and
// title only updates the index and returns false.
bool CommonListTree::add(const QString& key, const QString& title, int index)
{
    bool added = false;
    auto node = std::find_if(keys_.begin(), keys_.end(), [&key](const CommonListKey& k) { return k.key == key; });
    if (node == keys_.end()) {
        keys_.push_back(CommonListKey{key, {}});
        node = keys_.end() - 1;
        added = true;
    }
    auto child = std::find_if(node->titles.begin(), node->titles.end(),
                              [&title](const CommonListTitle& t) { return t.title == title; });
    if (child == node->titles.end()) {
        node->titles.push_back(CommonListTitle{title, index});
        return true;
    }
    child->index = index;
    return added;
}

} // namespace qdx
