#pragma once
// Colour markup of the rolling status-bar messages. A text is a sequence of
// runs; a run may begin with a colour tag "</C" + hex digits + "/>" ("</C" in
// either case) whose digits are a 24-bit $00BBGGRR colour. Any other
// "</" ... "/>" span is markup this terminal does not draw and is dropped, so
// the runs hold exactly the text that is measured and drawn.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace qdx {

struct RollingRun {
    QString text;
    quint32 bgr = 0; // $00BBGGRR; 0 (black) when the run has no tag or no digits
};

class RollingText {
public:
    RollingText() = default;
    explicit RollingText(const QString& source);

    // The drawable runs in order. Runs with no characters are left out.
    const QList<RollingRun>& runs() const { return runs_; }

    // The text without any "</" ... "/>" span: what is measured and drawn.
    QString plainText() const;

    // True when nothing would be drawn (empty, or markup only).
    bool isEmpty() const { return runs_.isEmpty(); }

    // The runs split into lines for the back-and-forth picture: a line ends
    // after the first run that contains two consecutive spaces.
    QList<QList<RollingRun>> lines() const;

private:
    QList<RollingRun> runs_;
};

// How many copies of a text textWidth pixels wide make a horizontal picture
// at least areaWidth wide: the text is repeated while it is narrower than the
// area. 0 for a text without width, which must draw nothing rather than be
// repeated for ever.
int rollingRepeatCount(int textWidth, int areaWidth);

} // namespace qdx
