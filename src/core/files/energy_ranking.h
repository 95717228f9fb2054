#pragma once
// The energy ranking lists (reply types 4 and 7, files EnergyDay and
// EnergyReal): records "code,name,rank,energy,retail,solid,large,main;".
// Every field is kept as text; the list window aligns them under its titles.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qdx {

inline constexpr int kEnergyFieldCount = 8;

struct EnergyRecord {
    QByteArray code;         // as sent; also a heading text in record 0 of the day list
    QByteArray name;
    QByteArray rank;
    QByteArray energy;
    QByteArray retailHolder;
    QByteArray solidHolder;
    QByteArray largeHolder;
    QByteArray mainPlayer;
    bool lowerGrid = false;  // the energy field begins with '-'
};

// Records in arrival order (the list window places record 0 specially);
// records with fewer than 8 fields are skipped, extra fields ignored, every
// field cut to a list cell's 99 bytes.
QList<EnergyRecord> parseEnergyRanking(QByteArrayView payload);

} // namespace qdx
