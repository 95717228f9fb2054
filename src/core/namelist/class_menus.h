#pragma once
// The class menus of the stock name list. In the China region the stock
// table's industry groups and classes (from the server configuration) are
// offered per board: a submenu per board, in it a submenu per industry group
// with the group's whole list first and then each class of the group. In the
// Taiwan region the listed and over-the-counter companies are offered by the
// server's industry category (the record's market number).
#include "core/config/region.h"
#include "core/link/server_config.h"

#include <QString>
#include <vector>

namespace qdx {

struct ClassMenuItem {
    QString caption;
    int tag = 0;                          // what a leaf lists (see the builders)
    std::vector<ClassMenuItem> children;  // a submenu when not empty
};

// Boards of the China class-group tags: 1 Shanghai A, 2 Shenzhen A,
// 3 Shanghai B, 4 Shenzhen B.
inline constexpr int kClassBoardCount = 4;

// Bits 16..19 the board, 8..15 the 1-based group, 0..7 the 1-based class
// (0: the whole group); the list is stocksOfBoardTag's.
int classGroupTag(int board, int classGroupNo, int classNo);

// One submenu per board with one submenu per group that has a name; a class
// goes under the group its code falls in, the way records get their group.
// Empty without groups.
std::vector<ClassMenuItem> chinaClassGroupMenu(const ClassLists& lists);

// The categories of kind (listed or over the counter): "全部" first (tag -1),
// then one leaf per category 1..20 (tag: the category); captions end in the
// kind's market name.
std::vector<ClassMenuItem> taiwanCategoryMenu(int kind);

} // namespace qdx
