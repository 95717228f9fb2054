#pragma once
// The Latin letters a Han character can be typed by: the first letter of each
// of its Mandarin readings. The same letters serve the Zhuyin initials of the
// Taiwan region, since each Zhuyin initial group is the set of readings that
// start with one Latin letter (ㄓ and ㄗ are both Z; ㄧ and ㄩ are Y).
#include <QChar>
#include <QString>
#include <cstdint>

namespace qdx {

// Bit ('A' - letter) for every letter that types ch; 0 for characters with
// no reading. I, U and V are never set: they are typed as Y.
uint32_t readingInitials(char16_t ch);

// The letter bit for a typed letter (either case), folding I, U and V into
// Y; 0 for anything that is not a Latin letter.
uint32_t typedLetterBit(QChar letter);

// The Zhuyin initials a typed letter stands for in the Taiwan region
// ("ㄓㄗ" for Z); empty for anything that is not a Latin letter.
QString zhuyinInitials(QChar letter);

} // namespace qdx
