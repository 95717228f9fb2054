#pragma once
// The two-level tree of the common stock list window: one node per list key,
// under it one child per list title carrying the list's index in the
// process-wide table. A list sent again under the same key and title keeps
// its node; the tree is never pruned.
#include <QString>
#include <vector>

namespace qdx {

struct CommonListTitle {
    QString title;
    int index = -1;   // into CommonStockLists
};

struct CommonListKey {
    QString key;
    std::vector<CommonListTitle> titles;
};

class CommonListTree {
public:
    // Finds or adds the key's node and the title's child under it, and sets
    // the child's index. True when a node was added.
    bool add(const QString& key, const QString& title, int index);
    const std::vector<CommonListKey>& keys() const { return keys_; }

private:
    std::vector<CommonListKey> keys_;
};

} // namespace qdx
