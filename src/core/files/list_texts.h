#pragma once
// Titles, column titles and state texts of the server's lists, in the script
// of the current text mode.
#include <QString>

namespace qdx {

// Energy ranking columns 0-7: code, name, rank, energy, retail, solid,
// large holder, main player. Empty outside 0-7.
QString energyColumnTitle(int column);
QString energyRankingTitle(bool realTime);

QString buyListTitle();
QString sellListTitle();

QString gainRankingTitle(bool byRatio);

// Section 1 of the pick lists and the selected stocks: 1 possibly weak,
// 2 weak, 3 possibly strong, 4 strong. Empty for other numbers.
QString strengthStateText(int marker);

// Sections 2-5 and 10-11 of the pick lists: 1 watch top, 2 possibly
// over-bought, 3 watch bottom, 4 possibly over-sold, 5 continued long,
// 6 continued short. Empty for other numbers.
QString pickStateText(int marker);

// The state number of a stock (1-10, 12, 13) as the condition search list
// shows it. Empty for other numbers.
QString conditionStateText(int state);
QString conditionSearchTitle();
QString conditionSearchEmptyText();

} // namespace qdx
